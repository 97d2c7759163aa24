// Playlists and the media search in the player's windows: playlists made, filled by file,
// folder and drop, searched, played entry by entry to the end and found again after a restart;
// the delete menu; the start action "play file list"; page G finding exactly the files above
// the size, its ticks filling a new playlist, and Cancel stopping a search at once.
#include "MediaFixtures.h"
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "lists/Playlists.h"
#include "lists/SearchTypes.h"
#include "lists/widgets/MediaSearchPage.h"
#include "media/widgets/DialogHost.h"
#include "settings/LineList.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <unistd.h>

namespace kv::app {
namespace {

using namespace kv::playback;
using test::waitFor;
namespace keys = kv::settings::keys;

class PlaylistWindows : public test::WindowsFixture {
 protected:
  void SetUp() override {
    qputenv("KORVANEDVD_SINK_SYNC", "0");
    folder_ = kv::test::makeTempFolder(QStringLiteral("media"));
    const struct {
      const char* fixture;
      const char* name;
    } files[] = {{"clip.mp4", "a.mp4"}, {"tone.mp3", "b.mp3"}, {"clip.mkv", "sub/c.mkv"}};
    for (const auto& f : files) {
      QDir().mkpath(QFileInfo(file(f.name)).absolutePath());
      ASSERT_TRUE(
          QFile::copy(playback::test::mediaFixture(QLatin1String(f.fixture)), file(f.name)));
    }
    ASSERT_TRUE(kv::test::writeFile(file("notes.txt"), "not media"));
    // A link back up the tree: the folder search must not loop on it.
    ASSERT_EQ(symlink(QFile::encodeName(folder_).constData(),
                      QFile::encodeName(file("sub/up")).constData()),
              0);
    storeFile_ = settings::playlistStore().filePath();
    QFile::remove(storeFile_);
  }
  void TearDown() override {
    settings::write(keys::start_set::AutoPlay, 0);
    test::WindowsFixture::TearDown();
  }

  QString file(const char* name) const { return folder_ + QLatin1Char('/') + QLatin1String(name); }
  template <typename W = QWidget>
  W* child(const char* name) const {
    return form1->findChild<W*>(QLatin1String(name));
  }
  QPushButton* button(int n) const {
    return child<QPushButton>(qPrintable(QStringLiteral("spSkinSpeedButton%1").arg(n)));
  }
  QTreeView* tree() const { return child<QTreeView>("spSkinTreeView2"); }
  // Which of buttons 2..7 may be used.
  std::vector<bool> buttonStates() const {
    std::vector<bool> states;
    for (int n = 2; n <= 7; ++n) states.push_back(button(n)->isEnabled());
    return states;
  }
  // The texts of the tree's nodes, in display order.
  QStringList treeTexts() const {
    QStringList texts;
    const QAbstractItemModel* model = tree()->model();
    for (int p = 0; p < model->rowCount(); ++p) {
      const QModelIndex playlist = model->index(p, 0);
      texts << playlist.data().toString();
      for (int e = 0; e < model->rowCount(playlist); ++e)
        texts << QStringLiteral("  ") + model->index(e, 0, playlist).data().toString();
    }
    return texts;
  }
  // Runs `act` once the modal window named `name` is up (its exec() runs its own loop). After
  // ten seconds without it, whatever modal window is up is closed, so a fault fails the test
  // instead of hanging it.
  void whenModal(const QString& name, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(form1.get());
    timer->setInterval(30);
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, name, act = std::move(act)] {
      QWidget* modal = QApplication::activeModalWidget();
      const bool found = modal && modal->objectName() == name;
      if (!found && waited->elapsed() < 10000) return;
      timer->stop();
      timer->deleteLater();
      delete waited;
      if (found) return act(modal);
      ADD_FAILURE() << "no modal window " << name.toStdString();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    timer->start();
  }
  // Page H or I: the text typed into the page's edit, then OK.
  void answerTextPage(const char* edit, const QString& text, QString* offered = nullptr) {
    whenModal(QStringLiteral("TForm3"), [edit, text, offered](QWidget* host) {
      auto* field = host->findChild<QLineEdit*>(QLatin1String(edit));
      if (!field || !field->isVisible()) return static_cast<QDialog*>(host)->reject();
      if (offered) *offered = field->text();
      field->setText(text);
      host->findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
    });
  }
  // Records the media of every start that succeeds from now on: a two-second clip played as
  // fast as it goes may be over before a look at the state sees it playing.
  void watchStarts() {
    QObject::connect(core.get(), &core::PlayerCore::sourceStarted, core.get(),
                     [this](const StartReport& report) {
                       if (report.runSucceeded) started_ << core->state().mediaPath;
                     });
  }
  bool started(const QString& path) {
    return waitFor([&] { return started_.contains(path); });
  }
  bool playing(const QString& path) {
    return waitFor([&] {
      return core->state().playState == PlayState::Playing && core->state().mediaPath == path;
    });
  }
  void sendMouse(QWidget* to, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, at, to->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  }
  void doubleClick(const QModelIndex& index) {
    QWidget* viewport = tree()->viewport();
    const QPoint at = tree()->visualRect(index).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
      sendMouse(viewport, type, at);
  }
  void drop(QWidget* on, QPoint at, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &dropped);
    ASSERT_TRUE(dropped.isAccepted());
  }

  QString folder_;
  QString storeFile_;
  QStringList started_;
};

TEST_F(PlaylistWindows, MadeFilledFoundPlayedToTheEndAndKept) {
  start();
  item("PlayList1")->trigger();
  ASSERT_TRUE(tree() && tree()->isVisible());
  // No playlist yet: only "new playlist" may be used.
  EXPECT_TRUE(button(1)->isEnabled());
  EXPECT_EQ(buttonStates(), std::vector<bool>(6, false));

  QString offered;
  answerTextPage("spSkinEdit1", QStringLiteral("Evening"), &offered);
  button(1)->click();
  EXPECT_EQ(offered, core->language().pack().line(155) + QStringLiteral(" 1"));
  EXPECT_EQ(treeTexts(), QStringList({QStringLiteral("Evening")}));
  EXPECT_EQ(buttonStates(), std::vector<bool>({true, true, true, true, false, false}));

  // Add a folder: its media files, sorted, found through the link back up the tree only once.
  whenModal(QStringLiteral("FolderBrowser"), [this](QWidget* modal) {
    auto* browser = static_cast<QFileDialog*>(modal);
    browser->setDirectory(folder_);  // nothing selected in it: the folder itself is chosen
    QMetaObject::invokeMethod(browser, "accept");
  });
  button(3)->click();
  ASSERT_TRUE(waitFor([this] { return core->playlists().count() == 3; }));
  EXPECT_EQ(treeTexts(), QStringList({QStringLiteral("Evening"), QStringLiteral("  a.mp4"),
                                      QStringLiteral("  b.mp3"), QStringLiteral("  c.mkv")}));
  EXPECT_TRUE(child<QLabel>("PlaylistNote")->text().contains(QStringLiteral("not followed")));
  EXPECT_TRUE(tree()->isExpanded(tree()->model()->index(0, 0)));
  EXPECT_EQ(tree()->currentIndex().data().toString(), QStringLiteral("a.mp4"));
  EXPECT_EQ(settings::read(keys::options::OpenFolder), QFileInfo(folder_).absolutePath() + '/');

  // Add a file through the file dialog: it is selected as the last entry.
  whenModal(QStringLiteral("TForm7"), [this](QWidget* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("bsSkinEdit1"))->setText(file("a.mp4"));
    dialog->findChild<QPushButton*>(QStringLiteral("BTok"))->click();
  });
  button(4)->click();
  EXPECT_EQ(core->playlists().count(), 4);
  EXPECT_EQ(core->state().playlistIndex, 4);
  EXPECT_EQ(tree()->currentIndex().row(), 3);

  // Find "MP3" (any case), then find next finds nothing further and leaves the selection.
  answerTextPage("spSkinEdit2", QStringLiteral("mp3"));
  button(5)->click();
  EXPECT_EQ(tree()->currentIndex().data().toString(), QStringLiteral("b.mp3"));
  EXPECT_EQ(core->state().playlistIndex, 2);
  EXPECT_TRUE(button(6)->isEnabled());
  EXPECT_TRUE(button(7)->isEnabled());
  button(6)->click();
  EXPECT_EQ(tree()->currentIndex().data().toString(), QStringLiteral("b.mp3"));

  // Double-click the second entry: it and the ones after it play to the end.
  const QModelIndex second = tree()->model()->index(1, 0, tree()->model()->index(0, 0));
  doubleClick(second);
  ASSERT_TRUE(playing(file("b.mp3")));
  EXPECT_EQ(core->state().sourceKind, SourceKind::PlaylistItem);
  EXPECT_EQ(core->chapters().list().kind, navigation::PartKind::PlaylistEntries);
  EXPECT_EQ(core->chapters().list().count, 4);
  ASSERT_TRUE(playing(file("sub/c.mkv")));
  EXPECT_EQ(tree()->currentIndex().data().toString(), QStringLiteral("c.mkv"));  // it follows
  ASSERT_TRUE(playing(file("a.mp4")));
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }));

  // Found again after a restart, from the store file written at exit.
  form1->shutDown();
  start();
  EXPECT_EQ(core->playlists().playlistCount(), 1);
  EXPECT_EQ(core->playlists().shownPaths(1),
            QStringList({file("a.mp4"), file("b.mp3"), file("sub/c.mkv"), file("a.mp4")}));
  settings::TypedStore written(storeFile_);
  EXPECT_EQ(written.readString(QStringLiteral("PLAYLIST-1"), QStringLiteral("PLAY_NAME"), {}),
            QStringLiteral("Evening"));
}

TEST_F(PlaylistWindows, DeletedDroppedAndPlayedAtStart) {
  {
    settings::TypedStore store(storeFile_);
    lists::savePlaylists(store, {{QStringLiteral("First"),
                                  {file("a.mp4"), file("gone.mp4"),
                                   QString::fromUtf8("/x/\xef\xbf\xbd.mp4"), file("b.mp3")}},
                                 {QStringLiteral("Second"), {file("sub/c.mkv")}}});
    ASSERT_TRUE(store.close());
  }
  settings::write(keys::start_set::AutoPlay, 3);  // "play file list"
  start();
  watchStarts();
  // The start action plays the current playlist's first entry; missing files are noted.
  ASSERT_TRUE(started(file("a.mp4")));
  item("PlayList1")->trigger();
  EXPECT_EQ(treeTexts(), QStringList({QStringLiteral("First"), QStringLiteral("  a.mp4"),
                                      QStringLiteral("  b.mp3"), QStringLiteral("Second"),
                                      QStringLiteral("  c.mkv")}));
  EXPECT_TRUE(child<QLabel>("PlaylistNote")->text().startsWith(QStringLiteral("2 ")));

  // Delete the entry b.mp3, then the playlist "First", from the delete menu.
  const QModelIndex first = tree()->model()->index(0, 0);
  tree()->setCurrentIndex(tree()->model()->index(1, 0, first));
  item("Delete1")->trigger();
  EXPECT_EQ(core->playlists().shownPaths(1), QStringList({file("a.mp4")}));
  tree()->setCurrentIndex(tree()->model()->index(0, 0));
  item("Delete1")->trigger();
  EXPECT_EQ(treeTexts(), QStringList({QStringLiteral("Second"), QStringLiteral("  c.mkv")}));
  EXPECT_EQ(core->state().playlistIndex, 0);

  // Dropped on the tree: added to the current playlist; a folder is searched (its link up
  // leads to the files beside it, each folder walked once).
  drop(tree()->viewport(), tree()->viewport()->rect().center(), {file("b.mp3"), file("sub")});
  ASSERT_TRUE(waitFor([this] { return core->playlists().count() == 5; }));
  EXPECT_EQ(core->playlists().shownPaths(1),
            QStringList({file("sub/c.mkv"), file("b.mp3"), file("sub/c.mkv"), file("sub/up/a.mp4"),
                         file("sub/up/b.mp3")}));
  // Dropped on the picture: added and played.
  QWidget* video = form1->findChild<QWidget*>(QStringLiteral("DSVideoWindowEx1"));
  ASSERT_NE(video, nullptr);
  drop(form1.get(), video->mapTo(form1.get(), video->rect().center()), {file("a.mp4")});
  ASSERT_TRUE(playing(file("a.mp4")));
  EXPECT_EQ(core->state().sourceKind, SourceKind::PlaylistItem);
  EXPECT_EQ(core->state().playlistIndex, 6);

  item("DeleteAll1")->trigger();
  EXPECT_TRUE(treeTexts().isEmpty());
  EXPECT_EQ(buttonStates(), std::vector<bool>(6, false));
}

TEST_F(PlaylistWindows, ImportedAndExportedAsM3u) {
  ASSERT_TRUE(kv::test::writeFile(file("mix.m3u"), "#EXTM3U\na.mp4\nsub/c.mkv\nmissing.mp4\n"));
  start();
  item("PlayList1")->trigger();
  const auto answerFileDialog = [this](const QString& path) {
    whenModal(QStringLiteral("PlaylistFileDialog"), [path](QWidget* modal) {
      // Typed into the name field, as a user does (selectFile leaves a focused field alone).
      modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
      QMetaObject::invokeMethod(modal, "accept");
    });
  };
  answerFileDialog(file("mix.m3u"));
  child<QAction>("ImportPlaylist")->trigger();
  ASSERT_EQ(core->playlists().playlistCount(), 1);
  EXPECT_EQ(core->playlists().playlist(1).name, QStringLiteral("mix"));
  EXPECT_EQ(core->playlists().shownPaths(1), QStringList({file("a.mp4"), file("sub/c.mkv")}));
  EXPECT_TRUE(child<QLabel>("PlaylistNote")->text().startsWith(QStringLiteral("1 ")));

  // An M3U file dropped on the tree brings its entries.
  drop(tree()->viewport(), tree()->viewport()->rect().center(), {file("mix.m3u")});
  EXPECT_EQ(core->playlists().count(), 4);

  // Exported next to the files: relative paths, UTF-8.
  answerFileDialog(file("out.m3u8"));
  child<QAction>("ExportPlaylist")->trigger();
  EXPECT_EQ(kv::test::readFile(file("out.m3u8")),
            QByteArray("#EXTM3U\na.mp4\nsub/c.mkv\na.mp4\nsub/c.mkv\n"));
}

class MediaSearchWindows : public PlaylistWindows {
 protected:
  void SetUp() override {
    PlaylistWindows::SetUp();
    searchRoot_ = kv::test::makeTempFolder(QStringLiteral("home"));
    const struct {
      const char* name;
      qint64 size;
    } files[] = {{"under.avi", 99'999},
                 {"exact.avi", 100'000},
                 {"deep/er/big.mkv", 400'000},
                 {"big.txt", 400'000},
                 {"big.mp3", 400'000}};
    for (const auto& f : files) {
      const QString path = searchRoot_ + QLatin1Char('/') + QLatin1String(f.name);
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.resize(f.size));
    }
    // The first place page G offers is the home folder.
    home_ = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(searchRoot_));
    ASSERT_TRUE(lists::saveSearchFileTypes({QStringLiteral("*.avi"), QStringLiteral("*.mkv")}));
    settings::write(keys::search::MaxSize, 100);
  }
  void TearDown() override {
    qputenv("HOME", home_);
    PlaylistWindows::TearDown();
  }
  QString searchRoot_;
  QByteArray home_;
};

TEST_F(MediaSearchWindows, FindsTheFilesAboveTheSizeAndMakesAPlaylistOfTheTicked) {
  start();
  QStringList shown;
  bool okBeforeTicks = true;
  whenModal(QStringLiteral("TForm3"), [&](QWidget* host) {
    auto* page = host->findChild<lists::MediaSearchPage*>();
    auto* ok = host->findChild<QPushButton*>(QStringLiteral("spSkinButton1"));
    auto* types = host->findChild<QListWidget*>(QStringLiteral("spSkinCheckListBox2"));
    if (!page || !page->isVisible()) return static_cast<QDialog*>(host)->reject();
    // "*.avi" and "*.mkv" show ticked; ticking "*.mp3" stores it at once.
    for (int i = 0; i < types->count(); ++i)
      if (types->item(i)->text() == QStringLiteral("*.mp3"))
        types->item(i)->setCheckState(Qt::Checked);
    host->findChild<QPushButton*>(QStringLiteral("spSkinSpeedButton1"))->click();
    if (!waitFor([page] { return !page->searching(); }))
      return static_cast<QDialog*>(host)->reject();
    auto* results = host->findChild<QListWidget*>(QStringLiteral("spSkinCheckListBox1"));
    for (int i = 0; i < results->count(); ++i) shown << results->item(i)->text();
    okBeforeTicks = ok->isEnabled();
    // Tick all but the mp3, then OK; page H names the new playlist.
    host->findChild<QPushButton*>(QStringLiteral("spSkinSpeedButton2"))->click();
    for (int i = 0; i < results->count(); ++i)
      if (results->item(i)->text().endsWith(QStringLiteral(".mp3")))
        results->item(i)->setCheckState(Qt::Unchecked);
    answerTextPage("spSkinEdit1", QStringLiteral("Found"));
    ok->click();
  });
  item("Search1")->trigger();

  EXPECT_EQ(shown, QStringList({QStringLiteral("big.mp3"), QStringLiteral("big.mkv"),
                                QStringLiteral("exact.avi")}));
  EXPECT_FALSE(okBeforeTicks);
  EXPECT_TRUE(lists::searchFileTypes().contains(QStringLiteral("*.mp3")));
  ASSERT_EQ(core->playlists().playlistCount(), 1);
  EXPECT_EQ(core->playlists().playlist(1).name, QStringLiteral("Found"));
  EXPECT_EQ(core->playlists().shownPaths(1),
            QStringList({searchRoot_ + QStringLiteral("/deep/er/big.mkv"),
                         searchRoot_ + QStringLiteral("/exact.avi")}));
  EXPECT_EQ(form1->features().sidePanelPage(), 5);
  EXPECT_TRUE(tree()->isVisible());
}

TEST_F(MediaSearchWindows, CancelStopsASearchAtOnceAndNamingCancelledDropsTheResults) {
  // A tree big enough that a search is still running when Cancel is clicked.
  for (int folder = 0; folder < 200; ++folder)
    for (int n = 0; n < 100; ++n)
      ASSERT_TRUE(kv::test::writeFile(
          QStringLiteral("%1/many/%2/%3.avi").arg(searchRoot_).arg(folder).arg(n), {}));
  settings::write(keys::search::MaxSize, 0);
  start();
  qint64 cancelMs = -1;
  int resultsAfterCancel = -1;
  whenModal(QStringLiteral("TForm3"), [&](QWidget* host) {
    auto* page = host->findChild<lists::MediaSearchPage*>();
    if (!page || !page->isVisible()) return static_cast<QDialog*>(host)->reject();
    host->findChild<QPushButton*>(QStringLiteral("spSkinSpeedButton1"))->click();
    auto* popup = host->findChild<QWidget*>(QStringLiteral("TForm8"));
    if (popup && popup->isVisible() && page->searching()) {
      QElapsedTimer timer;
      timer.start();
      popup->findChild<QPushButton*>(QStringLiteral("SearchCancel"))->click();
      waitFor([page] { return !page->searching(); });
      cancelMs = timer.elapsed();
    }
    resultsAfterCancel =
        host->findChild<QListWidget*>(QStringLiteral("spSkinCheckListBox1"))->count();
    // Tick all and OK, then cancel the name: no playlist comes of it.
    host->findChild<QPushButton*>(QStringLiteral("spSkinSpeedButton2"))->click();
    whenModal(QStringLiteral("TForm3"),
              [](QWidget* nameHost) { static_cast<QDialog*>(nameHost)->reject(); });
    host->findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
  });
  item("Search1")->trigger();
  EXPECT_GE(cancelMs, 0) << "the search ended before Cancel could be clicked";
  EXPECT_LT(cancelMs, 1000);
  EXPECT_LT(resultsAfterCancel, 20003);
  EXPECT_EQ(core->playlists().playlistCount(), 0);
}

}  // namespace
}  // namespace kv::app
