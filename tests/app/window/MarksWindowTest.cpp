// Captures, bookmarks and the resume question in the player's windows, on the generated discA
// (title 1: 8 s, chapters at 0/2/4/6 s, the main title; title 2: 6 s, then the disc's end),
// driven through the menus, the side panel's pages and the dialogs as a user does.
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "app/window/SidePanel.h"
#include "marks/BookmarkNames.h"
#include "marks/Bookmarks.h"
#include "media/widgets/DialogHost.h"
#include "navigation/ChapterList.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#ifdef KV_DVD_MEDIA_DIR

namespace kv::app {
namespace {

using namespace kv::playback;
namespace keys = kv::settings::keys;
using test::waitFor;

class MarksWindows : public test::DvdWindowsFixture {
 protected:
  void SetUp() override {
    bookmarks_ = kv::test::makeTempFolder(QStringLiteral("bookmarks"));
    captures_ = kv::test::makeTempFolder(QStringLiteral("captures"));
    settings::write(keys::normal_set::BookmarkDirectory, bookmarks_);
    settings::write(keys::normal_set::CaptureDirectory, captures_);
    settings::write(keys::player::AutoState, 1);
    settings::write(keys::window_state::AutoState, 1);
  }

  // discA's title 1 playing, in chapter `chapter`.
  void playTitle1AtChapter(int chapter) {
    startDiscA();
    key(Qt::Key_Return);
    ASSERT_TRUE(playingTitle(1));
    ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
    jumpToChapter(chapter);
  }
  void jumpToChapter(int chapter) {
    core->commands().run(QStringLiteral("ChapterPart"), navigation::dvdPartArgument(1, chapter));
    ASSERT_TRUE(waitFor([&] { return core->state().chapter == chapter; }, 4000));
  }
  // Answers the resume question once it shows: "Ok" with the answer and the check box given.
  void answerResumeQuestion(bool resume, bool dontAskAgain) {
    auto* poll = new QTimer(form1.get());
    QObject::connect(poll, &QTimer::timeout, form1.get(), [this, poll, resume, dontAskAgain] {
      auto& host = form1->dialogHost();
      if (!host.isVisible()) return;
      host.findChild<QRadioButton*>(resume ? QStringLiteral("ResumeFromLastScene")
                                           : QStringLiteral("ResumeFromBeginning"))
          ->setChecked(true);
      host.findChild<QCheckBox*>(QStringLiteral("spSkinCheckRadioBox3"))->setChecked(dontAskAgain);
      asked_ = true;
      host.findChild<QPushButton*>(QStringLiteral("spSkinButton3"))->click();
      poll->deleteLater();
    });
    poll->start(50);
  }
  QString resumeFile() const {
    return bookmarks_ + QLatin1Char('/') + marks::resumeFileName(core->state().discId);
  }
  void stop() {
    ASSERT_TRUE(core->commands().run(QStringLiteral("Stop1")));
    ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }, 4000));
  }

  QString bookmarks_, captures_;
  bool asked_ = false;
};

// Three captures on the capture page; one saved as JPEG through the save dialog, all as BMP;
// the files decode to the frame.
TEST_F(MarksWindows, CapturesAreKeptShownAndSavedAsJpegAndBmp) {
  playTitle1AtChapter(1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(item("CaptureImage_1")->isEnabled());
    item("CaptureImage_1")->trigger();
    waitFor([] { return false; }, 200);
  }
  ASSERT_EQ(core->captures().count(), 3);
  EXPECT_EQ(form1->videoArea().sidePanel()->currentPage(), 2);
  auto* label3 = form1->findChild<QLabel*>(QStringLiteral("CpLabel3"));
  ASSERT_NE(label3, nullptr);
  EXPECT_EQ(label3->text(), QStringLiteral("Capture 3"));

  // One as JPEG: the switch off, "Save" names the file in the save dialog.
  form1->findChild<QCheckBox*>(QStringLiteral("spSkinSwitch9"))->setChecked(false);
  const QString jpeg = captures_ + QStringLiteral("/one.jpg");
  QTimer::singleShot(300, form1.get(), [jpeg] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // The name as a user types it into the dialog's name field.
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(jpeg);
      QMetaObject::invokeMethod(dialog, "accept");
    }
  });
  core->commands().run(QStringLiteral("Save1"));
  const QImage saved(jpeg);
  ASSERT_FALSE(saved.isNull()) << QDir(captures_).entryList().join(',').toStdString();
  EXPECT_EQ(saved.size(), QSize(720, 576));

  // All as BMP, without asking, under their labels; then "All pictures were saved!".
  form1->findChild<QCheckBox*>(QStringLiteral("spSkinSwitch9"))->setChecked(true);
  core->commands().run(QStringLiteral("SaveAll"));
  const QStringList bmps = QDir(captures_).entryList({QStringLiteral("*.bmp")}, QDir::Files);
  EXPECT_EQ(bmps, QStringList({QStringLiteral("-Capture 1.bmp"), QStringLiteral("-Capture 2.bmp"),
                               QStringLiteral("-Capture 3.bmp")}));
  const QImage bmp(captures_ + QStringLiteral("/-Capture 3.bmp"));
  ASSERT_EQ(bmp.size(), QSize(720, 576));
  // The test pattern of title 1, not a black or a blank frame.
  QSet<QRgb> colours;
  for (int x = 0; x < 720; x += 40) colours.insert(bmp.pixel(x, 100));
  EXPECT_GT(colours.size(), 4);
  EXPECT_TRUE(form1->shownMessages().contains(core->language().messages().text(1)));

  // Delete on the capture page takes the selected capture; stopping discards the rest.
  core->commands().run(QStringLiteral("Delete1"));
  EXPECT_EQ(core->captures().count(), 2);
  stop();
  EXPECT_EQ(core->captures().count(), 0);
}

// Two bookmarks in chapters 2 and 3; after a restart the second leads back to its chapter and
// time.
TEST_F(MarksWindows, BookmarksSurviveARestartAndLeadBackToTheirPlace) {
  playTitle1AtChapter(2);
  ASSERT_TRUE(item("AddBookmark1")->isEnabled());
  item("AddBookmark1")->trigger();
  jumpToChapter(3);
  waitFor([] { return false; }, 600);
  item("AddBookmark1")->trigger();
  ASSERT_EQ(core->bookmarks().count(), 2);
  const QString second = core->bookmarks().paths().at(1);
  EXPECT_TRUE(QFileInfo::exists(second));
  EXPECT_FALSE(QImage(marks::pictureOfBookmark(second)).isNull());
  const int savedSecond = core->state().position;
  EXPECT_EQ(runTimeCaptions("Bookmark1").size(), 2);
  EXPECT_NE(form1->findChild<QWidget*>(QStringLiteral("BmPanel2")), nullptr);

  // The program again: the disc's bookmarks come back from their files. Resume is another
  // test's subject: on a slow run its question would come up and wait for an answer.
  settings::write(keys::player::AutoState, 2);
  form1->shutDown();
  startDiscA();
  ASSERT_EQ(core->bookmarks().count(), 2);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
  ASSERT_TRUE(runTimeItem("Bookmark1", 1));
  runTimeItem("Bookmark1", 1)->trigger();
  ASSERT_TRUE(waitFor([this] { return core->state().chapter == 3; }, 4000));
  EXPECT_TRUE(waitFor([&] { return std::abs(core->state().position - savedSecond) <= 1; }, 2000))
      << core->state().position << " vs " << savedSecond;

  // Delete all removes the files too.
  core->commands().run(QStringLiteral("BrowserBookmark1"));
  core->commands().run(QStringLiteral("DeleteAll1"));
  EXPECT_EQ(core->bookmarks().count(), 0);
  EXPECT_FALSE(QFileInfo::exists(second));
}

// Stopped in chapter 3 of the main title, the next start asks, and "resume" continues there;
// played to its end the disc leaves no resume file; "Don't ask me this question again" holds.
TEST_F(MarksWindows, TheResumeQuestionContinuesWhereTheTitleWasLeft) {
  playTitle1AtChapter(3);
  waitFor([] { return false; }, 500);
  stop();
  ASSERT_TRUE(QFileInfo::exists(resumeFile()));

  answerResumeQuestion(true, false);
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(
      waitFor([this] { return asked_ && inDomain("title") && core->state().chapter == 3; }, 8000))
      << asked_ << " " << core->state().chapter;
  EXPECT_EQ(settings::read(keys::window_state::AutoState), 2);

  // To the disc's end: the last chapter of title 2, then the disc's program exits.
  core->commands().run(QStringLiteral("ChapterPart"), navigation::dvdPartArgument(2, 3));
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }, 8000));
  EXPECT_FALSE(QFileInfo::exists(resumeFile()));

  // Left again in the main title; "from the beginning" and "don't ask again".
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(waitFor([this] { return inDomain("menu"); }));
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
  stop();
  ASSERT_TRUE(QFileInfo::exists(resumeFile()));
  asked_ = false;
  answerResumeQuestion(false, true);
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(waitFor([this] { return asked_; }, 8000));
  EXPECT_EQ(settings::read(keys::player::AutoState), 2);
  EXPECT_TRUE(waitFor([this] { return inDomain("menu"); }));  // from the beginning
  stop();
  // Never asked again.
  asked_ = false;
  answerResumeQuestion(true, false);
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(waitFor([this] { return inDomain("menu"); }));
  waitFor([] { return false; }, 500);
  EXPECT_FALSE(asked_);
}

// A damaged resume file: the restore fails, playback goes on from the disc's start, and the
// file stays as it was.
TEST_F(MarksWindows, ADamagedResumeFileLeavesPlaybackAtTheStart) {
  settings::write(keys::player::AutoState, 3);  // resume without asking
  startDiscA();
  const QString damaged = resumeFile();
  stop();
  ASSERT_TRUE(kv::test::writeFile(damaged, QByteArray(700, '\x42')));
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }));
  waitFor([] { return false; }, 800);  // the resume offer has run
  EXPECT_TRUE(inDomain("menu"));
  EXPECT_EQ(core->state().playState, PlayState::Playing);
  EXPECT_EQ(kv::test::readFile(damaged), QByteArray(700, '\x42'));
}

}  // namespace
}  // namespace kv::app

#endif  // KV_DVD_MEDIA_DIR
