// A DVD in the player's windows, on the generated discA (tests/dvd/make_dvd_fixtures.sh): a
// title menu with two buttons (title 1: 8 s, chapters at 0/2/4/6 s; title 2: 6 s, chapters at
// 0/2/4 s), English and German audio, English and French subpictures. The menu is worked with
// the pointer and the keys as a user does; the displays, the stream items, the chapter list
// and the DVD menu commands are read where the user sees them.
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "app/VideoGeometry.h"
#include "app/window/SidePanel.h"
#include "navigation/LanguageNames.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#ifdef KV_DVD_MEDIA_DIR

namespace kv::app {
namespace {

using namespace kv::playback;
namespace keys = kv::settings::keys;

using test::waitFor;

class DvdWindows : public test::DvdWindowsFixture {
 protected:
  void SetUp() override {
    settings::write(keys::player::SubtitleCLID, 1024);
    settings::write(keys::player::AudioCLID, 1024);
    settings::write(keys::audio::Channels, 2);
    // A title left in the middle is not offered back here (the marks tests ask that question).
    settings::write(keys::player::AutoState, 2);
  }

  // The video window's point over a pixel of the disc's picture.
  QPointF onPicture(QPoint discPixel) const {
    VideoView* video = form1->videoArea().video();
    const auto frame = core->graph().frames().last();
    const QSize size(frame->width, frame->height);
    const QRect target =
        fittedVideoRect(size, frame->parNumerator, frame->parDenominator, video->size());
    return {target.x() + (discPixel.x() + 0.5) * target.width() / size.width(),
            target.y() + (discPixel.y() + 0.5) * target.height() / size.height()};
  }
  void pointer(QEvent::Type type, QPointF at) {
    VideoView* video = form1->videoArea().video();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, video->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(video, &e);
  }
  QString languageInForce(const char* code) {
    const int pack = core->language().loadedId();
    return navigation::languageName(
        code, navigation::interfaceLocale(pack, core->language().catalog().name(pack)));
  }
};

// Button 2 of the menu (x 420-620, y 200-300 on the disc) plays title 2, whether the side panel
// is open or closed: the pointer is mapped back through the picture's placement.
TEST_F(DvdWindows, TheButtonUnderThePointerIsSelectedAndAClickPlaysItsTitle) {
  startDiscA();
  form1->videoArea().sidePanel()->setCollapsed(true);
  QApplication::processEvents();
  pointer(QEvent::MouseMove, onPicture({40, 40}));  // off every button
  EXPECT_FALSE(form1->videoArea().video()->testAttribute(Qt::WA_SetCursor));
  pointer(QEvent::MouseMove, onPicture({520, 250}));
  EXPECT_EQ(core->graph().dvdNavigator()->currentButton(), 2);
  EXPECT_EQ(form1->videoArea().video()->cursor().shape(), Qt::PointingHandCursor);
  form1->videoArea().sidePanel()->setCollapsed(false);
  QApplication::processEvents();
  pointer(QEvent::MouseButtonPress, onPicture({520, 250}));
  pointer(QEvent::MouseButtonRelease, onPicture({520, 250}));
  ASSERT_TRUE(playingTitle(2));
  EXPECT_EQ(core->dvd().trail().titlesEntered.back(), 2);
  // Title 2 is not the main title (title 1 has more chapters): no seeking, no stream menus.
  EXPECT_EQ(core->state().mainTitle, 1);
  EXPECT_FALSE(core->state().inMainTitle);
  EXPECT_FALSE(item("GoTo1")->isEnabled());
  EXPECT_TRUE(item("DVDMenu1")->isEnabled());
}

TEST_F(DvdWindows, ArrowKeysAndEnterWorkTheMenu) {
  startDiscA();
  key(Qt::Key_Right);
  EXPECT_EQ(core->graph().dvdNavigator()->currentButton(), 2);
  key(Qt::Key_Left);
  EXPECT_EQ(core->graph().dvdNavigator()->currentButton(), 1);
  key(Qt::Key_Return);
  ASSERT_TRUE(playingTitle(1));
}

// The main title: displays, stream items in the interface's language, a stream choice that
// survives a chapter change and a new start, the chapter list and previous/next chapter.
TEST_F(DvdWindows, TheMainTitleShowsItsPartsStreamsAndChaptersAndKeepsTheChoice) {
  startDiscA();
  key(Qt::Key_Return);  // button 1: title 1
  ASSERT_TRUE(playingTitle(1));
  ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
  // The control panel's displays follow at the next main tick.
  EXPECT_TRUE(waitFor([this] { return core->displays().titleText == QStringLiteral("01"); }));
  EXPECT_EQ(core->displays().durationText, QStringLiteral("00:00:08"));
  EXPECT_TRUE(waitFor(
      [this] { return core->displays().positionText == QStringLiteral("00:00:01"); }, 4000));

  // Stream items: both subpicture and both audio languages, named in the interface language.
  EXPECT_EQ(runTimeCaptions("Subtitle1"),
            QStringList({languageInForce("en"), languageInForce("fr")}));
  const QStringList audio = runTimeCaptions("Audio1");
  ASSERT_EQ(audio.size(), 2);
  EXPECT_EQ(audio[0], languageInForce("en") + QStringLiteral(" / 2 Channels  / 48 KHz  / AC3"));
  EXPECT_EQ(audio[1], languageInForce("de") + QStringLiteral(" / 6 Channels  / 48 KHz  / AC3"));
  EXPECT_TRUE(item("Subtitle1")->isEnabled());
  EXPECT_TRUE(item("NextAudio")->isEnabled());
  EXPECT_TRUE(runTimeItem("Subtitle1", 0)->isChecked());

  // French subtitles, chosen in the menu: remembered and kept over a chapter change.
  runTimeItem("Subtitle1", 1)->trigger();
  EXPECT_EQ(core->state().subtitleIndex, 1);
  EXPECT_EQ(settings::read(keys::player::SubtitleCLID), 1036);
  EXPECT_EQ(core->state().osdText, QStringLiteral("Subtitle: French"));
  const int chapter = core->state().chapter;
  ASSERT_TRUE(item("NextChapter1")->isEnabled());
  item("NextChapter1")->trigger();
  ASSERT_TRUE(waitFor([&] { return core->state().chapter == chapter + 1; }, 4000));
  EXPECT_TRUE(waitFor([&] { return core->displays().chapterText.toInt() == chapter + 1; }, 2000));
  EXPECT_EQ(core->graph().dvdNavigator()->subpictureState().current, 1);
  EXPECT_TRUE(runTimeItem("Subtitle1", 1)->isChecked());
  item("PreviousChapter1")->trigger();
  ASSERT_TRUE(waitFor([&] { return core->state().chapter == chapter; }, 4000));

  // The chapter list: two titles of 4 and 3 chapters in the menu and on the side panel.
  QMenu* chapters = form1->menus().menu(QStringLiteral("Chapter1"));
  QStringList titles;
  for (QAction* a : chapters->actions())
    if (a->menu() && a->property("kvRunTimeItem").toBool()) titles << a->text();
  EXPECT_EQ(titles.size(), 2);
  ASSERT_TRUE(core->commands().run(QStringLiteral("BrowserChapter1")));
  auto* tree = form1->findChild<QTreeWidget*>(QStringLiteral("spSkinTreeView1"));
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->childCount(), 4);
  EXPECT_EQ(root->child(1)->childCount(), 3);
  // A double-click on chapter 3 of title 1 plays it.
  tree->setCurrentItem(root->child(0)->child(2));
  emit tree->itemDoubleClicked(root->child(0)->child(2), 0);
  ASSERT_TRUE(waitFor([this] { return core->state().chapter == 3; }, 4000));

  // A new start chooses the remembered language again.
  ASSERT_TRUE(core->commands().run(QStringLiteral("Stop1")));
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }, 4000));
  EXPECT_TRUE(runTimeCaptions("Subtitle1").isEmpty());
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(waitFor([this] { return inDomain("menu"); }));
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
  EXPECT_EQ(core->state().subtitleIndex, 1);
  EXPECT_TRUE(runTimeItem("Subtitle1", 1)->isChecked());
}

// Each DVD menu command asks for its menu; the items of menus the disc lacks go disabled.
TEST_F(DvdWindows, MenuCommandsReachTheMenusTheDiscHas) {
  startDiscA();
  key(Qt::Key_Return);
  ASSERT_TRUE(playingTitle(1));
  ASSERT_TRUE(item("ChapterMenu1")->isEnabled());
  item("ChapterMenu1")->trigger();
  EXPECT_EQ(core->state().osdText, QStringLiteral("Chapter Menu"));
  ASSERT_TRUE(waitFor([this] { return inDomain("menu"); }, 4000));
  EXPECT_FALSE(core->state().inMainTitle);
  for (const char* present : {"TitleMenu1", "ChapterMenu1", "RootMenu1", "ChapterMenu2"})
    EXPECT_TRUE(item(present)->isEnabled()) << present;
  for (const char* absent : {"SubtitleMenu1", "AudioMenu1", "AngleMenu1", "AudioMenu2"})
    EXPECT_FALSE(item(absent)->isEnabled()) << absent;
  // Backspace leaves a menu for the title it was called from.
  key(Qt::Key_Backspace);
  ASSERT_TRUE(waitFor([this] { return inDomain("title"); }, 4000));
  // The title menu of the video manager: the one with the buttons.
  item("TitleMenu1")->trigger();
  ASSERT_TRUE(waitFor([this] { return core->graph().dvdNavigator()->buttonCount() == 2; }, 4000));
  key(Qt::Key_Return);
  ASSERT_TRUE(playingTitle(1));
}

// Title 2 exits the disc's program: the stop domain stops the player.
TEST_F(DvdWindows, TheStopDomainEndsPlayback) {
  qputenv("KORVANEDVD_SINK_SYNC", "0");
  startDiscA();
  key(Qt::Key_Right);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }, 20000));
  EXPECT_TRUE(inDomain("stop"));
  EXPECT_EQ(core->dvd().trail().titlesEntered.back(), 2);
  EXPECT_FALSE(item("DVDMenu1")->isEnabled());
  EXPECT_TRUE(runTimeCaptions("Chapter1").isEmpty());
}

// discB has no menus: the DVD menu commands find nothing to show and disable their items, a
// click on the picture finds no button, and the title plays on.
TEST_F(DvdWindows, ADiscWithoutMenusRefusesTheMenuCommandsAndPlaysOn) {
  startDisc(QStringLiteral(KV_DVD_MEDIA_DIR "/discB/VIDEO_TS/VIDEO_TS.IFO"));
  ASSERT_TRUE(playingTitle(1));
  ASSERT_TRUE(item("RootMenu1")->isEnabled());
  item("RootMenu1")->trigger();
  for (const char* name : {"RootMenu1", "TitleMenu1", "ChapterMenu1", "RootMenu2"})
    EXPECT_FALSE(item(name)->isEnabled()) << name;
  pointer(QEvent::MouseButtonRelease, onPicture({360, 288}));
  key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(inDomain("title"));
  EXPECT_EQ(core->state().playState, PlayState::Playing);
}

// A disc the configured region may not play: the region message, and the player stops.
TEST_F(DvdWindows, ADiscOfAnotherRegionShowsTheRegionMessageAndStops) {
  const QString disc = kv::test::makeTempFolder(QStringLiteral("region2"));
  const QString source = QStringLiteral(KV_DVD_MEDIA_DIR "/discA/VIDEO_TS");
  ASSERT_TRUE(QDir().mkpath(disc + QStringLiteral("/VIDEO_TS")));
  for (const QString& file : QDir(source).entryList(QDir::Files))
    ASSERT_TRUE(
        QFile::copy(source + QLatin1Char('/') + file, disc + QStringLiteral("/VIDEO_TS/") + file));
  // Bit n of the video manager's region byte prohibits region n + 1: region 2 only.
  for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) {
    QFile ifo(disc + QStringLiteral("/VIDEO_TS/") + QLatin1String(name));
    ASSERT_TRUE(ifo.open(QIODevice::ReadWrite));
    ifo.seek(0x23);
    ifo.write("\xfd", 1);
  }
  settings::write(keys::player::Region, 1);
  startDisc(disc + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO"), false);
  const QString regionMessage = core->language().messages().text(3);
  const bool shown = waitFor([&] { return form1->shownMessages().contains(regionMessage); }, 8000);
  settings::write(keys::player::Region, 0);
  EXPECT_TRUE(shown) << form1->shownMessages().join('|').toStdString();
  EXPECT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }, 4000));
}

// discD's video carries a line-21 caption: switched on in the menu it shows over the picture,
// with the background switch available only while captions are on.
TEST_F(DvdWindows, ClosedCaptionsShowWhenSwitchedOn) {
  startDisc(QStringLiteral(KV_DVD_MEDIA_DIR "/discD/VIDEO_TS/VIDEO_TS.IFO"));
  ASSERT_TRUE(playingTitle(1));
  auto* captions = form1->findChild<QLabel*>(QStringLiteral("Line21"));
  ASSERT_NE(captions, nullptr);
  EXPECT_FALSE(item("BackgroundTransparent1")->isEnabled());
  ASSERT_TRUE(item("EnabledClosedCaptioning1")->isEnabled());
  item("EnabledClosedCaptioning1")->trigger();
  EXPECT_TRUE(item("EnabledClosedCaptioning1")->isChecked());
  EXPECT_TRUE(item("BackgroundTransparent1")->isEnabled());
  ASSERT_TRUE(waitFor([&] { return captions->isVisible(); }, 3000));
  EXPECT_EQ(captions->text(), QStringLiteral("HELLO"));
  EXPECT_TRUE(captions->styleSheet().contains(QStringLiteral("background: black")));
  item("BackgroundTransparent1")->trigger();
  EXPECT_TRUE(captions->styleSheet().contains(QStringLiteral("transparent")));
  item("EnabledClosedCaptioning1")->trigger();
  EXPECT_FALSE(captions->isVisible());
  EXPECT_FALSE(item("BackgroundTransparent1")->isEnabled());
}

}  // namespace
}  // namespace kv::app

#endif  // KV_DVD_MEDIA_DIR
