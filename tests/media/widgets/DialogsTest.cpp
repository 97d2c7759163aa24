// The dialog host and the file dialog, offscreen: found by objectName, filled and accepted.

#include "../open/OpenTestSupport.h"

#include "media/open/FileFilters.h"
#include "media/widgets/DialogHost.h"
#include "media/widgets/FileDialog.h"
#include "media/widgets/LocalFolderModel.h"
#include "media/widgets/OpenMediaPage.h"
#include "platform/Folders.h"
#include "platform/LocalBytes.h"
#include "playback/widgets/GoToTimePage.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace kv::open_dialogs {
namespace {

using kv::open::test::ensureApplication;
using kv::open::test::spin;
namespace keys = kv::settings::keys;

// Tests `DialogHost`, its `OpenMediaPage` and `GoToTimePage`, and `FileDialog` offscreen, finding
// widgets by objectName, filling them and pressing their buttons. `testLine` stands in for the
// text lookup, so captions are predictable: "L" plus the number, or "New Folder" for the folder
// base. `shownNames` waits until `LocalFolderModel` has read a folder. `exec` blocks, so
// `onNextModal` queues the steps that run once the modal dialog shows. `HostClient` records the
// host's open and close signals and the go-to-time page's messages and seeks, in order.
QString testLine(int number) {
  if (number == line::NewFolderBase) return QStringLiteral("New Folder");
  return QStringLiteral("L%1").arg(number);
}

// Uses EXPECT rather than ASSERT, so a missing widget fails the test but the caller still receives
// the null pointer.
template <typename T>
T* child(QWidget* parent, const char* name) {
  T* widget = parent->findChild<T*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// The names the file list shows in its current folder, once the model has read it.
QStringList shownNames(FileDialog& dialog) {
  // The dialog holds one item view, whose model is a LocalFolderModel.
  auto* view = dialog.findChild<QAbstractItemView*>();
  auto* model = qobject_cast<LocalFolderModel*>(view->model());
  const QModelIndex root = model->index(dialog.folder());
  // Fetches in 10 ms steps, at most 100 rounds, until the model has nothing more to load.
  for (int i = 0; i < 100 && model->canFetchMore(root); ++i) {
    model->fetchMore(root);
    spin(10);
  }
  // Then waits up to about a second for rows to appear, and a last 50 ms for late ones.
  for (int i = 0; i < 100 && model->rowCount(root) == 0; ++i) spin(10);
  spin(50);
  QStringList names;
  for (int row = 0; row < model->rowCount(root); ++row) {
    const QModelIndex index = model->index(row, 0, root);
    // Hidden rows are those the name filters exclude (directories always pass).
    names.append(model->fileName(index));
  }
  // Sorted, so the comparisons do not depend on listing order.
  names.sort();
  return names;
}

// Stands where the main window would be, puts in the pages of the open and go-to-time
// commands as their features do, and records what the host and its pages announce.
struct HostClient {
  // Places the host over an 800 x 600 main window at (100, 50) whose client area starts at x =
  // 104. The length is the film's duration in seconds for the go-to-time page.
  explicit HostClient(DialogHost& host, std::int64_t length = 100) {
    host.placeOver({100, 50, 800, 600}, 104);
    host.setPage(open::DialogMode::OpenMedia, new OpenMediaPage(host));
    auto* goToTime = new playback::GoToTimePage(host);
    host.setPage(open::DialogMode::GoToTime, goToTime);
    goToTime->setDuration(length);
    QObject::connect(&host, &DialogHost::opened,
                     [this] { calls.append(QStringLiteral("suspend")); });
    QObject::connect(&host, &DialogHost::closed,
                     [this] { calls.append(QStringLiteral("restore")); });
    QObject::connect(goToTime, &playback::GoToTimePage::informationShown,
                     [this](const QString& text) { calls.append(QStringLiteral("info ") + text); });
    QObject::connect(goToTime, &playback::GoToTimePage::timeChosen, [this](std::int64_t seconds) {
      calls.append(QStringLiteral("seek %1").arg(seconds));
    });
  }

  // Entries appear in signal order: suspend, restore, "info " plus text, "seek " plus seconds.
  QStringList calls;
};

// Looks up the page HostClient put in for OpenMedia.
OpenMediaPage& openMedia(DialogHost& host) {
  return *host.page<OpenMediaPage>(open::DialogMode::OpenMedia);
}

// Runs `step` on the modal dialog that opens next, once it shows.
void onNextModal(std::function<void(QWidget*)> step) {
  // A zero timer queues the steps, so they run inside the exec loop the caller starts next. It
  // polls every 5 ms, up to 200 times, for the modal widget.
  QTimer::singleShot(0, [step = std::move(step)] {
    for (int i = 0; i < 200 && !QApplication::activeModalWidget(); ++i) spin(5);
    // Called even if no modal widget appeared, in which case activeModalWidget gives null.
    step(QApplication::activeModalWidget());
  });
}

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    settings::write(keys::subtitle::Autoscan, true);
    settings::write(keys::video::AutoSrt, true);
    folder_ = kv::test::makeTempFolder(QStringLiteral("films"));
    // The mixed-case extensions check that the media and subtitle masks ignore case.
    for (const char* name : {"movie.AVI", "movie.SRT", "notes.txt", "song.flac"})
      ASSERT_TRUE(kv::test::writeFile(folder_ + QLatin1Char('/') + QLatin1String(name), "x"));
    // A subfolder, which the list shows under every filter.
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("extras")));
  }
  QString folder_;
};

TEST_F(DialogsTest, FileDialogFiltersBrowsesAndNamesNewFolders) {
  // testLine supplies every caption, including the New Folder base.
  FileDialog dialog(testLine);
  dialog.setFilterEntries(open::mediaFilterEntries());
  dialog.setFolder(folder_);
  auto* filterCombo = child<QComboBox>(&dialog, "bsSkinFilterComboBox1");
  ASSERT_EQ(filterCombo->count(), 27);  // ours: disc images and pictures
  EXPECT_EQ(filterCombo->itemText(0), QStringLiteral("All Supportted Media Files"));

  auto* view = dialog.findChild<QAbstractItemView*>();
  auto* model = qobject_cast<LocalFolderModel*>(view->model());
  ASSERT_NE(model, nullptr);
  // Under the first filter, notes.txt and movie.SRT are left out and the folder stays.
  EXPECT_EQ(shownNames(dialog), (QStringList{QStringLiteral("extras"), QStringLiteral("movie.AVI"),
                                             QStringLiteral("song.flac")}));
  // Choosing an entry replaces the model's name filters with that entry's masks.
  filterCombo->setCurrentIndex(20);  // FLAC
  EXPECT_EQ(model->nameFilters(), QStringList{QStringLiteral("*.flac")});
  EXPECT_EQ(shownNames(dialog),
            (QStringList{QStringLiteral("extras"), QStringLiteral("song.flac")}));

  auto* ok = child<QPushButton>(&dialog, "BTok");
  auto* name = child<QLineEdit>(&dialog, "bsSkinEdit1");
  // OK is enabled only while the name field holds text.
  EXPECT_FALSE(ok->isEnabled());
  name->setText(QStringLiteral("song.flac"));
  EXPECT_TRUE(ok->isEnabled());
  // The chosen path joins the current folder and the typed name.
  EXPECT_EQ(dialog.chosenPath(), folder_ + QStringLiteral("/song.flac"));
  name->clear();
  EXPECT_FALSE(ok->isEnabled());

  // New folders take the smallest free number; both parent buttons go up one level.
  ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("New Folder0")));
  child<QToolButton>(&dialog, "bsSkinSpeedButton3")->click();
  child<QToolButton>(&dialog, "bsSkinSpeedButton3")->click();
  EXPECT_TRUE(QFileInfo(folder_ + QStringLiteral("/New Folder1")).isDir());
  EXPECT_TRUE(QFileInfo(folder_ + QStringLiteral("/New Folder2")).isDir());
  // A pack line with a separator still makes the folder here.
  FileDialog odd(
      [](int n) { return n == line::NewFolderBase ? QStringLiteral("../Neu/") : QString(); });
  odd.setFolder(folder_ + QStringLiteral("/extras"));
  EXPECT_EQ(odd.createNewFolder(), folder_ + QStringLiteral("/extras/.._Neu_0"));
  EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/Neu")));
  // Both buttons lead from extras back up to folder_.
  for (const char* button : {"bsSkinSpeedButton1", "bsSkinSpeedButton2"}) {
    dialog.setFolder(folder_ + QStringLiteral("/extras"));
    child<QToolButton>(&dialog, button)->click();
    EXPECT_EQ(dialog.folder(), folder_) << button;
  }
  auto* folders = child<QComboBox>(&dialog, "bsSkinShellComboBox1");
  EXPECT_EQ(folders->currentText(), folder_);
  // The folder combo lists the root first and shows the current folder.
  EXPECT_EQ(folders->itemText(0), QStringLiteral("/"));
}

TEST_F(DialogsTest, FileDialogDoubleClickEntersFoldersAndAcceptsFiles) {
  FileDialog dialog(testLine);
  dialog.setFilterEntries({open::subtitleFilterEntry()});
  dialog.setFolder(folder_);
  ASSERT_EQ(shownNames(dialog),
            (QStringList{QStringLiteral("extras"), QStringLiteral("movie.SRT")}));
  auto* view = dialog.findChild<QAbstractItemView*>();
  auto* model = qobject_cast<LocalFolderModel*>(view->model());
  // Selecting a file fills the name field with its bare name.
  view->setCurrentIndex(model->index(folder_ + QStringLiteral("/movie.SRT")));
  EXPECT_EQ(child<QLineEdit>(&dialog, "bsSkinEdit1")->text(), QStringLiteral("movie.SRT"));
  // Cleared, so the accept below comes from the double-click rather than a typed name.
  child<QLineEdit>(&dialog, "bsSkinEdit1")->clear();
  // Double-clicking a folder enters it and keeps the dialog open; double-clicking a file accepts
  // it.
  onNextModal([&](QWidget* shown) {
    ASSERT_EQ(shown, &dialog);
    emit view->doubleClicked(model->index(folder_ + QStringLiteral("/extras")));
    EXPECT_EQ(dialog.folder(), folder_ + QStringLiteral("/extras"));
    EXPECT_TRUE(dialog.isVisible());
    dialog.setFolder(folder_);
    emit view->doubleClicked(model->index(folder_ + QStringLiteral("/movie.SRT")));
  });
  // exec returns once the queued steps have accepted the file.
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosenPath(), folder_ + QStringLiteral("/movie.SRT"));

  onNextModal([&](QWidget*) { child<QPushButton>(&dialog, "BTcancel")->click(); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);

  // A new dialog opens where the last file was chosen; a folder that has gone falls back.
  settings::write(keys::options::OpenPath, folder_ + QStringLiteral("/extras"));
  EXPECT_EQ(FileDialog(testLine).folder(), folder_ + QStringLiteral("/extras"));
  settings::write(keys::options::OpenPath, folder_ + QStringLiteral("/gone"));
  EXPECT_EQ(FileDialog(testLine).folder(), QDir(platform::documentsFolder()).absolutePath());
}

// A film named under another locale: Qt's own listings leave such names out. The file list
// shows it among the others, and choosing it gives the very bytes of its name.
TEST_F(DialogsTest, FileDialogListsAndChoosesNamesThatAreNotUtf8) {
  // The name's bytes are Latin-1, not UTF-8, and open(2) creates the file so those bytes reach the
  // disk unchanged.
  const QByteArray latin1 = QFile::encodeName(folder_) + "/vid\xe9o d'\xe9t\xe9.avi";
  QFile file;
  const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The QString form of the name, which the listing is expected to show.
  const QString name = platform::fromLocalBytes("vid\xe9o d'\xe9t\xe9.avi");

  FileDialog dialog(testLine);
  dialog.setFilterEntries(open::mediaFilterEntries());
  dialog.setFolder(folder_);
  EXPECT_EQ(shownNames(dialog), (QStringList{QStringLiteral("extras"), QStringLiteral("movie.AVI"),
                                             QStringLiteral("song.flac"), name}));
  auto* view = dialog.findChild<QAbstractItemView*>();
  auto* model = qobject_cast<LocalFolderModel*>(view->model());
  const QModelIndex index = model->index(folder_ + QLatin1Char('/') + name);
  ASSERT_TRUE(index.isValid());
  view->setCurrentIndex(index);
  // Converting the chosen path back gives exactly the bytes the file was created with.
  EXPECT_EQ(platform::toLocalBytes(dialog.chosenPath()), latin1);
}

TEST_F(DialogsTest, FileDialogViewMenuKeepsTheStyle) {
  FileDialog dialog(testLine);
  const char* names[] = {"a1", "b1", "c1", "d1"};
  // Triggers each view action from the last to the first. Each action's data is its tag, and its
  // text is caption ViewLargeIcons + tag.
  for (int tag = 3; tag >= 0; --tag) {
    auto* action = dialog.findChild<QAction*>(QLatin1String(names[tag]));
    ASSERT_NE(action, nullptr) << names[tag];
    EXPECT_EQ(action->data().toInt(), tag);
    EXPECT_EQ(action->text(), testLine(line::ViewLargeIcons + tag));
    action->trigger();
    EXPECT_EQ(dialog.viewStyle(), tag);
    // Each choice is written to settings at once.
    EXPECT_EQ(settings::read(keys::open_dialogs::ViewStyle), tag);
  }
  // A new dialog starts from the saved style.
  settings::write(keys::open_dialogs::ViewStyle, 2);
  FileDialog again(testLine);
  EXPECT_EQ(again.viewStyle(), 2);
  settings::write(keys::open_dialogs::ViewStyle, 17);  // a hand-edited value
  FileDialog odd(testLine);
  // An out-of-range value falls back to large icons.
  EXPECT_EQ(odd.viewStyle(), vsLargeIcons);
}

TEST_F(DialogsTest, OpenMediaPageFillsTheSubtitleBesideTheChosenFile) {
  DialogHost host(testLine);
  HostClient client(host);
  host.setMode(open::DialogMode::OpenMedia);
  auto* ok = child<QPushButton>(&host, "spSkinButton1");
  auto* media = child<QLineEdit>(&host, "spSkinEdit5");
  auto* subtitle = child<QLineEdit>(&host, "spSkinEdit7");
  // A stale subtitle, which the media browse must replace.
  subtitle->setText(QStringLiteral("stale"));

  onNextModal([&](QWidget* shown) {
    ASSERT_EQ(shown, &host);
    EXPECT_FALSE(ok->isEnabled());
    // The width is 328 plus the wider of captions 295 and 296 in the dialog's font, and the height
    // is 144.
    EXPECT_EQ(host.width(),
              328 + std::max(QFontMetrics(host.font()).horizontalAdvance(testLine(295)),
                             QFontMetrics(host.font()).horizontalAdvance(testLine(296))));
    EXPECT_EQ(host.height(), 144);
    EXPECT_TRUE(child<QWidget>(&host, "D")->isVisible());
    // Media browse: the real file dialog, filled and accepted.
    onNextModal([&](QWidget* fileDialog) {
      ASSERT_NE(qobject_cast<FileDialog*>(fileDialog), nullptr);
      auto* form = static_cast<FileDialog*>(fileDialog);
      EXPECT_EQ(child<QComboBox>(form, "bsSkinFilterComboBox1")->count(), 27);
      form->setFolder(folder_);
      child<QLineEdit>(form, "bsSkinEdit1")->setText(QStringLiteral("movie.AVI"));
      child<QPushButton>(form, "BTok")->click();
    });
    child<QPushButton>(&host, "spSkinButton10")->click();
    EXPECT_EQ(media->text(), folder_ + QStringLiteral("/movie.AVI"));
    // The .SRT beside the chosen file fills the subtitle field, and OpenPath becomes the file's
    // folder.
    EXPECT_EQ(subtitle->text(), folder_ + QStringLiteral("/movie.SRT"));
    EXPECT_EQ(settings::read(keys::options::OpenPath), folder_);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  host.exec();
  EXPECT_TRUE(host.result());
  EXPECT_EQ(openMedia(host).mediaPath(), folder_ + QStringLiteral("/movie.AVI"));
  // The host announces exactly one open and one close around the modal run.
  EXPECT_EQ(client.calls, (QStringList{QStringLiteral("suspend"), QStringLiteral("restore")}));
  EXPECT_EQ(host.resumeAnswer(), ResumeAnswer::Resume);  // unanswered becomes 1 on close
}

// With either autoscan or auto-SRT off, browsing media clears the old subtitle rather than filling
// it, and Cancel ends with a false result.
TEST_F(DialogsTest, OpenMediaPageSubtitleRulesAndCancel) {
  struct Case {
    bool autoscan;
    bool autoSrt;
    bool expectFilled;
  };
  for (const Case& c : {Case{true, false, false}, Case{false, true, false}}) {
    settings::write(keys::subtitle::Autoscan, c.autoscan);
    settings::write(keys::video::AutoSrt, c.autoSrt);
    DialogHost host(testLine);
    HostClient client(host);
    host.setMode(open::DialogMode::OpenMedia);
    // runFileDialog replaces the real file dialog and returns the given path.
    host.runFileDialog = [&](const QStringList&) { return folder_ + QStringLiteral("/movie.AVI"); };
    child<QLineEdit>(&host, "spSkinEdit7")->setText(QStringLiteral("old.srt"));
    onNextModal([&](QWidget*) {
      openMedia(host).browseMedia();
      child<QPushButton>(&host, "spSkinButton2")->click();
    });
    host.exec();
    EXPECT_FALSE(host.result());
    EXPECT_EQ(openMedia(host).subtitlePath().isEmpty(), !c.expectFilled);
  }
  // Subtitle browse takes what the file dialog returns; Cancel there keeps the edit.
  DialogHost host(testLine);
  HostClient client(host);
  QStringList filtersSeen;
  QString answer = folder_ + QStringLiteral("/movie.SRT");
  host.runFileDialog = [&](const QStringList& filters) {
    filtersSeen = filters;
    return answer;
  };
  openMedia(host).browseSubtitle();
  // Subtitle browse offers only the subtitle filter.
  EXPECT_EQ(filtersSeen, QStringList{open::subtitleFilterEntry()});
  EXPECT_EQ(openMedia(host).subtitlePath(), answer);
  // An empty answer stands for Cancel in the file dialog and leaves the field as it was.
  answer.clear();
  openMedia(host).browseSubtitle();
  EXPECT_EQ(openMedia(host).subtitlePath(), folder_ + QStringLiteral("/movie.SRT"));
}

TEST_F(DialogsTest, GoToTimeKeepsTheDialogOpenBeyondTheFilmsLength) {
  DialogHost host(testLine);
  HostClient client(host, 100);
  host.setMode(open::DialogMode::GoToTime);
  onNextModal([&](QWidget*) {
    // Two minutes is 120 s, past the 100 s length, so OK shows information L260 and the dialog
    // stays open.
    child<QSpinBox>(&host, "SpinMinute")->setValue(2);
    child<QPushButton>(&host, "spSkinButton1")->click();
    EXPECT_TRUE(host.isVisible());
    child<QSpinBox>(&host, "SpinMinute")->setValue(1);
    // 1:30 is 90 s, within the length, so OK seeks to 90 and closes the dialog.
    child<QSpinBox>(&host, "SpinSecond")->setValue(30);
    child<QPushButton>(&host, "spSkinButton1")->click();
  });
  host.exec();
  EXPECT_TRUE(host.result());
  EXPECT_EQ(client.calls, (QStringList{QStringLiteral("suspend"), QStringLiteral("info L260"),
                                       QStringLiteral("seek 90"), QStringLiteral("restore")}));
  EXPECT_EQ(child<QSpinBox>(&host, "SpinMinute")->value(), 1);  // kept for the next use
}

TEST_F(DialogsTest, ButtonsAndPlacementPerMode) {
  DialogHost host(testLine);
  HostClient client(host);
  struct Case {
    int mode;
    bool ok, second, check, okEnabled;
  };
  // Mode 3 swaps OK/Cancel for the second button and shows the check box, mode 5 shows OK with the
  // check box, and modes 7 and 8 show OK disabled.
  const Case cases[] = {
      {1, true, false, false, true},  {3, false, true, true, true},   {5, true, false, true, true},
      {7, true, false, false, false}, {8, true, false, false, false},
  };
  for (const Case& c : cases) {
    host.setMode(open::DialogMode(c.mode));
    host.show();
    EXPECT_EQ(child<QPushButton>(&host, "spSkinButton1")->isVisible(), c.ok) << c.mode;
    EXPECT_EQ(child<QPushButton>(&host, "spSkinButton2")->isVisible(), c.ok) << c.mode;
    EXPECT_EQ(child<QPushButton>(&host, "spSkinButton3")->isVisible(), c.second) << c.mode;
    EXPECT_EQ(child<QCheckBox>(&host, "spSkinCheckRadioBox3")->isVisible(), c.check) << c.mode;
    EXPECT_EQ(child<QPushButton>(&host, "spSkinButton1")->isEnabled(), c.okEnabled) << c.mode;
    // The dialog is centred over the client area: x = 104 + 800/2 - width/2 - 10 and y = 50 +
    // 600/2 - height/2 + 4. A 400 x 144 dialog lands at (294, 282).
    EXPECT_EQ(host.pos(),
              QPoint(104 + 400 - host.width() / 2 - 10, 50 + 300 - host.height() / 2 + 4));
    EXPECT_FALSE(host.result());
    // Rejecting closes the dialog, so each mode adds one suspend and one restore.
    host.reject();
  }
  // Five modes give five opens and five closes.
  EXPECT_EQ(client.calls.count(QStringLiteral("suspend")), 5);
  EXPECT_EQ(client.calls.count(QStringLiteral("restore")), 5);
}

}  // namespace
}  // namespace kv::open_dialogs
