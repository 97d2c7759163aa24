// The player's windows as the program builds them (offscreen): start-up stages, the open
// commands through the real dialogs, subtitles and OSD over real playback, the control-state
// refresh reaching menus and skin areas, and the shutdown.
#include "DiscFixtures.h"
#include "MediaFixtures.h"
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "app/menus/MenuSet.h"
#include "app/window/ControlPanel.h"
#include "app/window/MainWindow.h"
#include "app/window/SidePanel.h"
#include "core/PlayerCore.h"
#include "core/widgets/FeatureRegistry.h"
#include "lang/LanguagePack.h"
#include "media/widgets/DialogHost.h"
#include "media/widgets/FileDialog.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"
#include "skin/AreaTables.h"
#include "status/widgets/OsdLabel.h"
#include "subtitles/widgets/SubtitleView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include "support/GuiTest.h"

#include <functional>
#include <memory>

namespace kv::app {
namespace {

using namespace kv::playback;
namespace keys = kv::settings::keys;

using test::waitFor;

// A four-second clip copied to a folder of its own as <name>.mp4, with <name>.SRT beside it.
QString clipWithSubtitle(const QString& name, const QByteArray& srt) {
  const QString folder = kv::test::makeTempFolder(name);
  const QString media = folder + QLatin1Char('/') + name + QStringLiteral(".mp4");
  if (!QFile::copy(playback::test::mediaFixture(QStringLiteral("four.mp4")), media)) return {};
  if (!kv::test::writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".SRT"), srt))
    return {};
  return media;
}

class PlayerWindows : public test::WindowsFixture {
 protected:
  bool playing() {
    return waitFor([this] { return core->state().playState == PlayState::Playing; });
  }
};

TEST_F(PlayerWindows, StartUpBuildsTheNamedWindowsInTheLanguageInForce) {
  start();
  for (const char* name :
       {"DSVideoWindowEx1", "Image1", "RzSizePanel1", "PanelCombobox", "VrMatrix1", "CnAAText1"})
    EXPECT_NE(form1->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  // The dialogs come when first asked for, named and in the language in force.
  EXPECT_EQ(form1->dialogHost().objectName(), QStringLiteral("TForm3"));
  EXPECT_EQ(form1->fileDialog().objectName(), QStringLiteral("TForm7"));
  // Texts come from pack 0; unwired commands are disabled, wired ones are not.
  const lang::LanguagePack& pack = core->language().pack();
  ASSERT_NE(item("Play1"), nullptr);
  EXPECT_TRUE(item("Play1")->text().startsWith(pack.line(4)))
      << item("Play1")->text().toStdString();
  EXPECT_TRUE(item("OpenMediaFiles1")->isEnabled());
  EXPECT_TRUE(item("Configure1")->isEnabled());  // the options dialog
  auto* chooser = form1->findChild<QComboBox*>(QStringLiteral("PanelCombobox"));
  EXPECT_EQ(chooser->itemText(0), pack.line(46));
  EXPECT_EQ(chooser->itemText(5), pack.line(155));
  // The idle picture shows while nothing plays; the control panel hangs below the main window.
  EXPECT_TRUE(form1->videoArea().logo()->isVisible());
  EXPECT_GT(form2->geometry().top(), form1->geometry().bottom());
}

TEST_F(PlayerWindows, PlayWithNothingToPlayShowsTheNoDiscMessage) {
  qputenv("KORVANEDVD_DRIVES", "");
  start();
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(waitFor([this] { return !form1->shownMessages().isEmpty(); }, 3000));
  EXPECT_TRUE(form1->shownMessages().first().startsWith(core->language().messages().text(0)));
  EXPECT_EQ(core->state().playState, PlayState::Stopped);
}

TEST_F(PlayerWindows, EjectTwiceTogglesTheTrayOfAFolderDrive) {
  const QString disc = kv::test::makeTempFolder(QStringLiteral("disc"));
  qputenv("KORVANEDVD_DRIVES", QStringLiteral("fake=%1").arg(disc).toUtf8());
  start();
  core->stateMachine().fields().driveIndex = 0;
  ASSERT_TRUE(core->commands().run(QStringLiteral("Eject1")));
  ASSERT_TRUE(waitFor([this] { return !core->openCommands().trayMovePending(); }, 3000));
  const bool first = core->openCommands().trayOpen();
  ASSERT_TRUE(core->commands().run(QStringLiteral("Eject1")));
  ASSERT_TRUE(waitFor([this] { return !core->openCommands().trayMovePending(); }, 3000));
  EXPECT_NE(core->openCommands().trayOpen(), first);
}

TEST_F(PlayerWindows, OpenMediaFileWithItsSubtitleShowsEachCueAtItsSeconds) {
  const QString media = clipWithSubtitle(QStringLiteral("film"),
                                         "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n"
                                         "2\r\n00:00:02,000 --> 00:00:03,500\r\nWorld\r\n\r\n");
  ASSERT_FALSE(media.isEmpty());
  const QString srt = QString(media).replace(QStringLiteral(".mp4"), QStringLiteral(".SRT"));
  start();
  // Page D of the dialog host: the media and subtitle fields, then OK.
  QTimer::singleShot(200, form1.get(), [&] {
    auto* host = form1->findChild<QWidget*>(QStringLiteral("TForm3"));
    ASSERT_TRUE(host && host->isVisible());
    host->findChild<QLineEdit*>(QStringLiteral("spSkinEdit5"))->setText(media);
    host->findChild<QLineEdit*>(QStringLiteral("spSkinEdit7"))->setText(srt);
    host->findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
  });
  ASSERT_TRUE(core->commands().run(QStringLiteral("OpenMediaFiles1")));
  ASSERT_TRUE(playing());
  EXPECT_EQ(core->subtitles().cues().count(), 2);
  subtitles::SubtitleView* view = form1->videoArea().subtitleView();
  auto shown = [view] { return view->displayText().trimmed(); };
  // Paused and moved to each second: the cue of that second shows (a loaded machine may let a
  // playing clip pass a whole second between two ticks, so presence is checked here).
  // The position follows the graph once the length is known.
  ASSERT_TRUE(waitFor([this] { return core->state().duration > 0; }));
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));  // pause
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Paused; }));
  // The position is the nearest whole second; a cue shows from its start second up to the one
  // before its end second.
  const struct {
    std::int64_t ms;
    int second;
    const char* text;
  } seconds[] = {
      {1100, 1, "Hello"}, {2200, 2, "World"}, {3300, 3, ""}, {300, 0, ""}, {900, 1, "Hello"}};
  for (const auto& at : seconds) {
    core->graph().seekNs(at.ms * 1'000'000);
    EXPECT_TRUE(
        waitFor([&] { return core->state().position == at.second && shown() == at.text; }, 5000))
        << at.ms << " ms shows '" << shown().toStdString() << "' at second "
        << core->state().position;
  }
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  // Playing on: whatever the control shows belongs to the second it is shown at.
  QMap<QString, QList<int>> shownAt;
  waitFor(
      [&] {
        if (!shown().isEmpty()) shownAt[shown()] << int(core->state().position);
        return core->state().playState == PlayState::Stopped;
      },
      15000);
  EXPECT_EQ(core->state().playState, PlayState::Stopped);
  for (int second : shownAt[QStringLiteral("Hello")]) EXPECT_EQ(second, 1);
  for (int second : shownAt[QStringLiteral("World")])
    EXPECT_TRUE(second == 2 || second == 3) << second;
  EXPECT_TRUE(shownAt.size() <= 2) << shownAt.keys().join(',').toStdString();
  EXPECT_TRUE(view->isVisible() || core->state().playState == PlayState::Stopped);
}

// Every value of the last refresh is what the menus and the control panel show.
void expectRefreshApplied(MainWindow& form1, ControlPanel& form2) {
  form1.core().refresh();
  int compared = 0;
  for (const status::ControlState& s : form1.core().controlStates().controls) {
    if (s.surface == status::ControlSurface::MainWindow) {
      QAction* a = form1.menus().action(s.name);
      if (!a) continue;
      if (s.checked) EXPECT_EQ(a->isChecked(), *s.checked) << s.name.toStdString();
      if (s.enabled && !*s.enabled) EXPECT_FALSE(a->isEnabled()) << s.name.toStdString();
      ++compared;
    } else if (s.surface == status::ControlSurface::ControlPanel && s.enabled &&
               form2.surface().hasArea(s.name)) {
      EXPECT_EQ(form2.surface().areaEnabled(s.name), *s.enabled) << s.name.toStdString();
      ++compared;
    }
  }
  EXPECT_GT(compared, 20);
}

TEST_F(PlayerWindows, TheRefreshReachesTheMenusAndTheControlPanel) {
  {  // a paused media file: stop and step stay, go-to and speed need playing, "Pause" is down
    start({playback::test::mediaFixture(QStringLiteral("long.mp4"))});
    ASSERT_TRUE(playing());
    core->commands().run(QStringLiteral("Play1"));
    ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Paused; }));
    expectRefreshApplied(*form1, *form2);
    EXPECT_TRUE(item("Stop1")->isEnabled());
    EXPECT_TRUE(item("Step1")->isEnabled());
    EXPECT_FALSE(item("GoTo1")->isEnabled());
    EXPECT_FALSE(item("PlaybackSpeed1")->isEnabled());
    EXPECT_TRUE(form2->surface().areaPressed(QStringLiteral("Pause")));
    form1->shutDown();
  }
  {  // a playing .MKV counts its position by the clock: no go-to, repeat or speed
    start({playback::test::mediaFixture(QStringLiteral("clip.mkv"))});
    ASSERT_TRUE(playing());
    expectRefreshApplied(*form1, *form2);
    for (const char* off : {"GoTo1", "Repeat1", "PlaybackSpeed1"})
      EXPECT_FALSE(item(off)->isEnabled()) << off;
    for (const char* on : {"Stop1", "Step1"}) EXPECT_TRUE(item(on)->isEnabled()) << on;
    form1->shutDown();
  }
  {  // an audio CD image in a folder-backed drive, started by Play with nothing chosen
    const QString cue =
        media::test::makeAudioCdImage(QStringLiteral("cd"), QStringLiteral("Tones"), {3, 3});
    ASSERT_FALSE(cue.isEmpty());
    qputenv("KORVANEDVD_DRIVES", (QStringLiteral("cd=") + cue).toUtf8());
    start();
    ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
    ASSERT_TRUE(playing()) << form1->shownMessages().join('|').toStdString() << " kind "
                           << int(core->state().sourceKind) << " drives " << core->drives().count();
    EXPECT_EQ(core->state().sourceKind, SourceKind::AudioCd);
    expectRefreshApplied(*form1, *form2);
    EXPECT_FALSE(item("Step1")->isEnabled());
    EXPECT_FALSE(item("OSDonoff1")->isEnabled());
    EXPECT_FALSE(form1->videoArea().osd()->isVisible());  // no picture, no OSD
  }
}

TEST_F(PlayerWindows, TheOsdKeepsItsCornerClearOfTheSidePanel) {
  qputenv("KORVANEDVD_SINK_SYNC", "0");
  settings::write(keys::video_effects::OSDID, 2);
  start({playback::test::mediaFixture(QStringLiteral("long.mp4"))});
  ASSERT_TRUE(playing());
  status::OsdLabel* osd = form1->videoArea().osd();
  ASSERT_TRUE(waitFor([&] { return osd->isVisible(); }, 5000));
  const int panelLeft = form1->videoArea().width() - form1->videoArea().sidePanelWidth();
  EXPECT_EQ(osd->geometry().right() + 1, panelLeft - 12);
  EXPECT_EQ(osd->geometry().top(), 12);
  // Switched off, the label goes; back on, it returns.
  core->commands().run(QStringLiteral("OSDonoff1"));
  EXPECT_FALSE(osd->isVisible());
  core->commands().run(QStringLiteral("OSDonoff1"));
  EXPECT_TRUE(osd->isVisible());
}

TEST_F(PlayerWindows, ClosingWritesTheSettingsOnceAndOnlyAtANormalExit) {
  start();
  const QString file =
      qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/KorvaneDVD/KorvaneDVD-cn.ini");
  QFile::remove(file);
  form1->videoArea().sidePanel()->selectPage(3);  // a change the store must keep
  EXPECT_FALSE(QFile::exists(file));              // nothing is written while running
  form1->close();
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_TRUE(QString::fromUtf8(kv::test::readFile(file)).contains(QStringLiteral("PageIndex")));
  QFile::remove(file);
  form1->shutDown();  // a second shutdown does nothing
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PlayerWindows, TheCommandLineFileShowsTheSubtitlesBesideIt) {
  const QString media = clipWithSubtitle(QStringLiteral("cli"),
                                         "1\r\n00:00:01,000 --> 00:00:03,000\r\nBeside\r\n\r\n");
  ASSERT_FALSE(media.isEmpty());
  start({media});
  ASSERT_TRUE(playing());
  subtitles::SubtitleView* view = form1->videoArea().subtitleView();
  ASSERT_TRUE(
      waitFor([&] { return view->displayText().trimmed() == QStringLiteral("Beside"); }, 8000))
      << view->displayText().toStdString() << " at " << core->state().position;
  EXPECT_TRUE(view->isVisible());
  EXPECT_GT(view->height(), 0);
  EXPECT_EQ(view->geometry().bottom() + 1, form1->videoArea().videoRect().height());
}

// A release on a control-panel area, as the skin engine reports it.
void release(MainWindow& form1, const char* area, int value = 0) {
  skin::AreaCommand c;
  const auto match = skin::findArea(skin::SkinWindowKind::ControlPanel, QString::fromLatin1(area));
  ASSERT_TRUE(match) << area;
  c.def = match->def;
  c.name = QString::fromLatin1(area);
  c.value = value;
  form1.runAreaCommand(c, skin::SkinWindowKind::ControlPanel);
}

// Page D of the dialog host, filled and accepted once it shows.
void answerOpenDialog(MainWindow& form1, const QString& media) {
  QTimer::singleShot(150, &form1, [&form1, media] {
    auto* host = form1.findChild<QWidget*>(QStringLiteral("TForm3"));
    ASSERT_TRUE(host && host->isVisible());
    host->findChild<QLineEdit*>(QStringLiteral("spSkinEdit5"))->setText(media);
    host->findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
  });
}

TEST_F(PlayerWindows, ANewUserOpensPausesSeeksStopsOpensAnotherAndQuits) {
  const QString first = playback::test::mediaFixture(QStringLiteral("long.mp4"));
  const QString second = playback::test::mediaFixture(QStringLiteral("clip.mkv"));
  start();
  answerOpenDialog(*form1, first);
  ASSERT_TRUE(core->commands().run(QStringLiteral("OpenMediaFiles1")));
  ASSERT_TRUE(playing());
  EXPECT_FALSE(form1->videoArea().logo()->isVisible());

  release(*form1, "Pause");
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Paused; }));
  release(*form1, "Pause");  // paused already: nothing happens
  EXPECT_EQ(core->state().playState, PlayState::Paused);
  release(*form1, "Play");
  ASSERT_TRUE(playing());

  ASSERT_TRUE(waitFor([this] { return core->state().duration == 12; }, 4000))
      << core->state().duration;
  release(*form1, "Navigational", 150);  // three quarters of 12 s
  ASSERT_TRUE(waitFor([this] { return core->state().position >= 8; }, 4000))
      << core->state().position << " of " << core->state().duration;

  release(*form1, "Stop");
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }));
  waitFor([] { return false; }, 400);  // a few ticks after the stop
  EXPECT_EQ(form2->surface().areaValue(QStringLiteral("Navigational")), 0);
  EXPECT_EQ(core->state().sourceKind, SourceKind::MediaFile);  // a file stays chosen after a stop
  EXPECT_TRUE(waitFor([this] { return form1->videoArea().logo()->isVisible(); }, 2000));

  answerOpenDialog(*form1, second);
  ASSERT_TRUE(core->commands().run(QStringLiteral("OpenMediaFiles1")));
  ASSERT_TRUE(playing());
  EXPECT_EQ(core->state().mediaPath, second);

  // Ctrl+E is the exit key: the window closes through the normal shutdown.
  QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
  QApplication::sendEvent(form1.get(), &ctrlE);
  EXPECT_FALSE(form1->isVisible());
  EXPECT_FALSE(core->graph().graphActive());
}

TEST_F(PlayerWindows, TheLanguageMenuSwitchesEveryWindowsTexts) {
  start();
  QMenu* languages = form1->menus().menu(QStringLiteral("Language1"));
  ASSERT_NE(languages, nullptr);
  QAction* english = nullptr;
  for (QAction* a : languages->actions())
    if (a->text() == QStringLiteral("English")) english = a;
  ASSERT_NE(english, nullptr);
  form1->dialogHost();  // both dialogs exist before the switch
  form1->fileDialog();
  english->trigger();
  EXPECT_TRUE(item("Play1")->text().startsWith(QStringLiteral("Play")))
      << item("Play1")->text().toStdString();
  // The dialogs follow: their cancel buttons read the English line now.
  const QString cancel = core->language().pack().line(286);
  for (const char* dialog : {"TForm3", "TForm7"}) {
    bool found = false;
    for (QPushButton* b :
         form1->findChild<QWidget*>(QString::fromLatin1(dialog))->findChildren<QPushButton*>())
      found = found || b->text() == cancel;
    EXPECT_TRUE(found) << dialog << " has no button reading " << cancel.toStdString();
  }
  EXPECT_EQ(form1->findChild<QComboBox*>(QStringLiteral("PanelCombobox"))->itemText(0),
            core->language().pack().line(46));
  // The control panel's copy of the submenu ticks the same language.
  QMenu* panelLanguages = form1->menus().menu(QStringLiteral("PanelLanguage1"));
  ASSERT_NE(panelLanguages, nullptr);
  for (QAction* a : panelLanguages->actions())
    EXPECT_EQ(a->isChecked(), a->text() == QStringLiteral("English")) << a->text().toStdString();
}

TEST_F(PlayerWindows, TheSkinMenuReskinsBothWindows) {
  start();
  QMenu* skins = form1->menus().menu(QStringLiteral("Skins"));
  ASSERT_NE(skins, nullptr);
  QStringList names;
  for (QAction* a : skins->actions())
    if (a->objectName().startsWith(QStringLiteral("SkinItem"))) names << a->text();
  ASSERT_GE(names.size(), 3);
  const QImage before = form2->grab().toImage();
  for (QAction* a : skins->actions())
    if (a->objectName().startsWith(QStringLiteral("SkinItem")) && !a->isChecked()) {
      a->trigger();
      break;
    }
  EXPECT_NE(form2->grab().toImage(), before);
  int ticked = 0;
  for (QAction* a : skins->actions()) ticked += a->isChecked();
  EXPECT_EQ(ticked, 1);
}

TEST_F(PlayerWindows, RemovingADiscWhileAFilePlaysOnlyRefreshesTheDriveMenu) {
  const QString disc = kv::test::makeTempFolder(QStringLiteral("drive"));
  ASSERT_TRUE(
      kv::test::writeFile(disc + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO"), QByteArray(2048, '\0')));
  qputenv("KORVANEDVD_DRIVES", QStringLiteral("fake=%1").arg(disc).toUtf8());
  start({playback::test::mediaFixture(QStringLiteral("long.mp4"))});
  ASSERT_TRUE(playing());
  ASSERT_EQ(core->drives().count(), 1);
  ASSERT_EQ(core->drives().at(0)->discType, media::DiscType::DvdMovie);
  ASSERT_TRUE(QDir(disc + QStringLiteral("/VIDEO_TS")).removeRecursively());
  EXPECT_TRUE(
      waitFor([&] { return core->drives().at(0)->discType == media::DiscType::None; }, 5000));
  EXPECT_NE(core->state().playState, PlayState::Stopped);
}

TEST_F(PlayerWindows, TheLastFileStartActionPlaysItWithItsSubtitle) {
  const QString media = clipWithSubtitle(QStringLiteral("last"),
                                         "1\r\n00:00:01,000 --> 00:00:02,000\r\nAgain\r\n\r\n");
  ASSERT_FALSE(media.isEmpty());
  settings::write(keys::options::RecentFile, media);
  settings::write(keys::start_set::AutoPlay, 2);
  start();  // no argument: the start action decides, 880 ms after start-up
  ASSERT_TRUE(playing());
  EXPECT_EQ(core->state().mediaPath, media);
  EXPECT_EQ(core->subtitles().cues().count(), 1);
  settings::write(keys::start_set::AutoPlay, 0);
}

TEST_F(PlayerWindows, FullScreenTakesTheVideoAreaAloneAndEscapeBringsItBack) {
  start();
  VideoArea& area = form1->videoArea();
  form1->toggleFullScreen();
  EXPECT_TRUE(area.isWindow());
  EXPECT_FALSE(form2->isVisible());
  EXPECT_EQ(area.sidePanelWidth(), 0);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&area, &escape);
  EXPECT_FALSE(area.isWindow());
  EXPECT_EQ(area.parentWidget(), form1.get());
  EXPECT_TRUE(form2->isVisible());
  EXPECT_GT(area.sidePanelWidth(), 0);
}

TEST_F(PlayerWindows, MinimisingSuspendsTheKeysUntilTheWindowsAreRestored) {
  start();
  bool closed = false;
  QObject::connect(form1.get(), &MainWindow::closed, [&closed] { closed = true; });
  form1->minimizeToTray();
  EXPECT_FALSE(form1->isVisible() && !form1->isMinimized());
  QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
  QApplication::sendEvent(form1.get(), &ctrlE);  // no keys while minimised: nothing happens
  EXPECT_FALSE(closed);
  QAction* restore = form1->findChild<QAction*>(QStringLiteral("RestoreMainForm"));
  ASSERT_NE(restore, nullptr);
  form1->restoreFromTray();
  EXPECT_TRUE(form1->isVisible());
  EXPECT_FALSE(form1->isMinimized());
  QApplication::sendEvent(form1.get(), &ctrlE);  // the keys are back: Ctrl+E exits
  EXPECT_TRUE(closed);
}

#ifdef KV_DVD_MEDIA_DIR
// A disc put into a drive plays by itself: here a DVD folder copied into a folder-backed drive.
TEST_F(PlayerWindows, AnInsertedDvdPlaysByItselfInTheWindows) {
  qputenv("KORVANEDVD_SINK_SYNC", "0");
  const QString drive = kv::test::makeTempFolder(QStringLiteral("tray"));
  qputenv("KORVANEDVD_DRIVES", QStringLiteral("dvd=%1").arg(drive).toUtf8());
  start();
  ASSERT_EQ(core->drives().count(), 1);
  const QString disc = QStringLiteral(KV_DVD_MEDIA_DIR "/discB/VIDEO_TS");
  ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/VIDEO_TS")));
  for (const QString& file : QDir(disc).entryList(QDir::Files))
    ASSERT_TRUE(
        QFile::copy(disc + QLatin1Char('/') + file, drive + QStringLiteral("/VIDEO_TS/") + file));
  ASSERT_TRUE(playing()) << form1->shownMessages().join('|').toStdString();
  EXPECT_EQ(core->state().sourceKind, SourceKind::DvdDisc);
  EXPECT_TRUE(core->state().hasVideo);
  EXPECT_TRUE(waitFor([this] { return core->graph().frames().frameCount() > 0; }, 5000));
}
#endif

// Menu items reach the transport through the menu set, as a user's choice does.
TEST_F(PlayerWindows, TransportMenuItemsRunTheirCommands) {
  start({playback::test::mediaFixture(QStringLiteral("long.mp4"))});
  ASSERT_TRUE(playing());
  ASSERT_TRUE(waitFor([this] { return core->state().duration == 12; }, 4000));
  item("N20X2")->trigger();  // speed 2.0 X
  EXPECT_EQ(core->state().speedPermille, 2000);
  EXPECT_TRUE(item("N20X2")->isChecked());
  item("NormalSpeed")->trigger();
  EXPECT_EQ(core->state().speedPermille, 1000);
  const auto before = core->state().position;
  item("Forward_5")->trigger();  // its Tag is the configured step, +5 s
  EXPECT_TRUE(waitFor([&] { return core->state().position >= before + 4; }, 3000))
      << core->state().position;
  item("N1X1")->trigger();  // "1 X" is the play command: playing, it pauses
  EXPECT_TRUE(waitFor([this] { return core->state().playState == PlayState::Paused; }, 3000));
}

// A skin package that cannot be read leaves a usable player: a framed window, the main menu on
// the right button, and a message saying why.
TEST_F(PlayerWindows, ADamagedSkinLeavesAFramedWindowWithItsMenu) {
  const QString skins = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/KorvaneDVD/Skins");
  ASSERT_TRUE(kv::test::writeFile(skins + QStringLiteral("/Broken.Theme"), QByteArray(64, '\x7f')));
  settings::write(keys::appearance::SkinName, QStringLiteral("Broken"));
  start();
  settings::write(keys::appearance::SkinName, QString());
  QFile::remove(skins + QStringLiteral("/Broken.Theme"));
  ASSERT_TRUE(waitFor([this] { return !form1->shownMessages().isEmpty(); }, 2000));
  EXPECT_TRUE(
      form1->shownMessages().first().startsWith(QStringLiteral("The skin could not be loaded")));
  EXPECT_FALSE(form1->windowFlags().testFlag(Qt::FramelessWindowHint));
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20),
                               form1->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(form1.get(), &rightClick);
  EXPECT_TRUE(form1->menus().mainMenu()->isVisible());
  form1->menus().mainMenu()->hide();
}

// The side panel's size bar: its hot spot collapses the panel to 9 pixels and opens it again;
// dragging the bar sets the width; a page command opens a collapsed panel.
TEST_F(PlayerWindows, TheSidePanelCollapsesOpensAndFollowsItsSizeBar) {
  start();
  VideoArea& area = form1->videoArea();
  SidePanel* panel = area.sidePanel();
  auto mouse = [panel](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(panel->mapToGlobal(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(panel, &e);
  };
  const QPoint hotSpot(kSizeBarWidth / 2, panel->height() / 2);
  const int openWidth = area.sidePanelWidth();
  mouse(QEvent::MouseButtonPress, hotSpot, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, hotSpot, Qt::NoButton);
  EXPECT_EQ(area.sidePanelWidth(), kSidePanelCollapsedWidth);
  EXPECT_EQ(area.videoRect().width(), area.width() - kSidePanelCollapsedWidth);
  mouse(QEvent::MouseButtonPress, hotSpot, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, hotSpot, Qt::NoButton);
  EXPECT_EQ(area.sidePanelWidth(), openWidth);
  // Dragging the bar 40 pixels to the right narrows the panel by as much.
  const QPoint bar(kSizeBarWidth / 2, 10);
  mouse(QEvent::MouseButtonPress, bar, Qt::LeftButton);
  mouse(QEvent::MouseMove, bar + QPoint(40, 0), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, bar + QPoint(40, 0), Qt::NoButton);
  EXPECT_EQ(area.sidePanelWidth(), openWidth - 40);
  panel->setCollapsed(true);
  ASSERT_TRUE(core->commands().run(QStringLiteral("AudioPanel")));
  EXPECT_FALSE(panel->isCollapsed());
  EXPECT_EQ(panel->currentPage(), 4);
}

// A feature brings its command and its side-panel page through one registration: the menu item
// comes alive, its hot key runs it, and the page shows in the side panel.
TEST_F(PlayerWindows, AFeatureAddsItsCommandAndItsSidePanelPageInOneRegistration) {
  start();
  core->commands().remove(QStringLiteral("options"));  // an item nothing runs
  ASSERT_FALSE(item("Configure1")->isEnabled());
  int chimes = 0;
  const auto chimeFeature = [&chimes](core::FeatureRegistry& features) {
    features.commands().add(QStringLiteral("chime"), {QStringLiteral("Configure1")},
                            [&chimes](int) { ++chimes; });
    features.addSidePanelPage(4, [](QWidget* parent) {
      auto* page = new QLabel(QStringLiteral("Chimes"), parent);
      page->setObjectName(QStringLiteral("ChimePage"));
      return page;
    });
  };
  chimeFeature(form1->features());
  EXPECT_TRUE(item("Configure1")->isEnabled());
  item("Configure1")->trigger();
  QKeyEvent m(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);  // the action's default key
  QApplication::sendEvent(form1.get(), &m);
  EXPECT_EQ(chimes, 2);
  auto* page = form1->findChild<QLabel*>(QStringLiteral("ChimePage"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->parentWidget(), form1->videoArea().sidePanel()->page(4));
}

}  // namespace
}  // namespace kv::app
