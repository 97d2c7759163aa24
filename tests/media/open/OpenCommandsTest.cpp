// The open commands through a recording main window, with real files and folder-backed drives.

#include "OpenTestSupport.h"

#include "../DiscFixtures.h"
#include "media/open/DriveTray.h"
#include "media/open/FileFilters.h"
#include "media/open/OpenCommands.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace kv::open {
namespace {

using namespace kv::open::test;
using media::test::makeDiscFolder;
namespace keys = kv::settings::keys;

// Fixture for the `OpenCommands` tests. Each test builds a `RecordingHost` over folder-backed
// drives, calls `OpenCommands` through it, and checks the host's log, close steps, messages,
// player state and drive table. `SetUp` turns on subtitle autoscan and auto-SRT, and makes a
// folder holding movie.avi with an upper-case movie.SRT beside it, a DVD folder and a blank disc
// folder. Opening a media file closes the current source at once but defers the start to the
// replay timer, and the tray moves on the disc-tray timer. The tests wait with `spin` for those
// intervals plus 150 ms.
class OpenCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    settings::write(keys::subtitle::Autoscan, true);
    settings::write(keys::video::AutoSrt, true);
    folder_ = kv::test::makeTempFolder(QStringLiteral("media"));
    movie_ = folder_ + QStringLiteral("/movie.avi");
    srt_ = folder_ + QStringLiteral("/movie.SRT");
    ASSERT_TRUE(kv::test::writeFile(movie_, "RIFF"));
    ASSERT_TRUE(kv::test::writeFile(srt_, "1\n00:00:01,000 --> 00:00:02,000\nHello\n"));
    dvd_ = makeDiscFolder(QStringLiteral("MOVIE"), {"VIDEO_TS/VIDEO_TS.IFO"});
    blank_ = makeDiscFolder(QStringLiteral("blank"), {});
  }

  // These paths are shared by every test: blank_ backs a drive with no disc, and dvd_ one holding
  // VIDEO_TS/VIDEO_TS.IFO.
  QString folder_, movie_, srt_, dvd_, blank_;
};

// With no source chosen, playCurrentSource scans the drives. If none holds a disc, it shows one
// message and leaves a stopped, zeroed state; otherwise the first drive with a disc starts.
TEST_F(OpenCommandsTest, PlayWithNothingChosenPicksADriveOrReportsNone) {
  {
    RecordingHost host({folderDrive(QStringLiteral("empty"), blank_)});
    OpenCommands& commands = host.commands();
    // A nonzero duration, so the reset to 0 below is visible.
    host.state.duration = 99;
    commands.playCurrentSource();
    ASSERT_EQ(host.information.size(), 1);
    EXPECT_TRUE(host.information[0].startsWith(QStringLiteral("message 0 ")));
    EXPECT_EQ(host.state.playState, playback::PlayState::Stopped);
    EXPECT_EQ(host.state.duration, 0);
    EXPECT_TRUE(host.log.isEmpty());
    // The host is refreshed once even though nothing started.
    EXPECT_EQ(host.refreshes, 1);
  }
  {
    RecordingHost host(
        {folderDrive(QStringLiteral("empty"), blank_), folderDrive(QStringLiteral("movie"), dvd_)});
    OpenCommands& commands = host.commands();
    commands.playCurrentSource();
    EXPECT_TRUE(host.information.isEmpty());
    EXPECT_EQ(host.state.driveIndex, 1);
    EXPECT_EQ(host.state.sourceKind, playback::SourceKind::DvdDisc);
    EXPECT_EQ(host.log, QStringList{QStringLiteral("start 1 drive 1")});
    // A successful start turns the main tick on.
    EXPECT_TRUE(host.mainTick());
  }
  {
    // A start that leaves the graph inactive keeps the main tick off.
    RecordingHost host;
    // The host reports the start as failed, so the graph stays inactive.
    host.startSucceeds = false;
    host.state.sourceKind = playback::SourceKind::MediaFile;
    host.state.mediaPath = movie_;
    OpenCommands& commands = host.commands();
    commands.playCurrentSource();
    // The start is still attempted exactly once.
    EXPECT_EQ(host.log.size(), 1);
    EXPECT_FALSE(host.mainTick());
  }
}

// Opening a file while a DVD plays runs the close steps at once, but the file's start waits for
// the replay delay.
TEST_F(OpenCommandsTest, OpeningAFileWhileADvdPlaysClosesItAndStartsTheFileLater) {
  RecordingHost host({folderDrive(QStringLiteral("movie"), dvd_)});
  OpenCommands& commands = host.commands();
  commands.playCurrentSource();
  ASSERT_EQ(host.state.playState, playback::PlayState::Playing);
  // A nonzero position, so the reset to 0 on close shows.
  host.state.position = 42;
  // Only log entries made after the open are counted.
  host.log.clear();

  host.mediaChoice = {true, movie_, srt_};
  commands.openMediaFile();
  // DeleteCaptures runs first, and the DVD steps appear because the source was a DVD disc.
  EXPECT_EQ(host.closeStepsRun.first(), CloseStep::DeleteCaptures);
  EXPECT_TRUE(host.closeStepsRun.contains(CloseStep::SaveDvdResume));
  EXPECT_TRUE(host.closeStepsRun.contains(CloseStep::DetachNamedFilters));
  EXPECT_EQ(host.state.playState, playback::PlayState::Stopped);
  EXPECT_EQ(host.state.position, 0);
  EXPECT_EQ(host.state.sourceKind, playback::SourceKind::MediaFile);
  EXPECT_EQ(host.loadedSubtitle, srt_);
  EXPECT_TRUE(host.log.isEmpty()) << "the file starts only when the menu has closed";
  EXPECT_TRUE(commands.startPending());

  // After the replay interval plus 150 ms, the deferred start has run.
  spin(host.timers.interval(status::TimerEntry::Replay) + 150);
  EXPECT_EQ(host.log,
            (QStringList{QStringLiteral("clear text"), QStringLiteral("start 6 ") + movie_}));
}

// The subtitle field is loaded only when autoscan is on and it names an existing .srt; otherwise
// the left-over value is cleared, not kept.
TEST_F(OpenCommandsTest, SubtitleFieldIsUsedOnlyWhenItIsAnExistingSrt) {
  const QString text = folder_ + QStringLiteral("/notes.txt");
  ASSERT_TRUE(kv::test::writeFile(text, "x"));
  struct Case {
    QString subtitle;
    bool autoscan;
    QString expected;
  };
  // An .srt with autoscan off, a .txt, a missing .srt and an empty field all end with no subtitle.
  const Case cases[] = {
      {srt_, true, srt_},           {srt_, false, QString()},
      {text, true, QString()},      {folder_ + QStringLiteral("/gone.srt"), true, QString()},
      {QString(), true, QString()},
  };
  for (const Case& c : cases) {
    settings::write(keys::subtitle::Autoscan, c.autoscan);
    RecordingHost host;
    // A stale value, so each case shows whether it is replaced or cleared.
    host.loadedSubtitle = QStringLiteral("left over");
    OpenCommands& commands = host.commands();
    host.mediaChoice = {true, movie_, c.subtitle};
    commands.openMediaFile();
    EXPECT_EQ(host.loadedSubtitle, c.expected) << c.subtitle.toStdString();
  }
}

// A cancelled dialog, a file that has gone and a folder chosen as a file are all ignored. So is an
// empty answer from the DVD folder dialog.
TEST_F(OpenCommandsTest, CancelledOrVanishedChoicesChangeNothing) {
  RecordingHost host;
  host.state.sourceKind = playback::SourceKind::MediaFile;
  host.state.mediaPath = movie_;
  host.state.playState = playback::PlayState::Playing;
  OpenCommands& commands = host.commands();
  for (const core::MediaFileChoice& choice :
       {core::MediaFileChoice{false, movie_, {}},
        core::MediaFileChoice{true, folder_ + QStringLiteral("/gone.avi"), {}},
        core::MediaFileChoice{true, folder_, {}}}) {
    host.mediaChoice = choice;
    commands.openMediaFile();
  }
  host.fileDialogAnswer.clear();
  commands.openDvdFolder();
  // Nothing was closed, so the playing file and its state stand as set above.
  EXPECT_TRUE(host.closeStepsRun.isEmpty());
  EXPECT_EQ(host.state.playState, playback::PlayState::Playing);
  EXPECT_EQ(host.state.mediaPath, movie_);
  EXPECT_FALSE(commands.startPending());
  EXPECT_TRUE(host.information.isEmpty());
}

// The first open arms the delayed start. The second, 100 ms later, replaces it, so only the DVD
// folder starts.
TEST_F(OpenCommandsTest, SecondOpenWithinTheDelayStartsOnlyTheSecondSource) {
  const QString other = folder_ + QStringLiteral("/other.mkv");
  ASSERT_TRUE(kv::test::writeFile(other, "x"));
  RecordingHost host;
  OpenCommands& commands = host.commands();
  host.mediaChoice = {true, movie_, {}};
  commands.openMediaFile();
  spin(100);
  host.fileDialogAnswer = dvd_ + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO");
  commands.openDvdFolder();
  // The DVD folder dialog is offered only the DVD folder filter.
  EXPECT_EQ(host.lastFilters, QStringList{dvdFolderFilterEntry()});
  // OpenPath records the folder of the chosen file, not the file itself.
  EXPECT_EQ(settings::read(keys::options::OpenPath), dvd_ + QStringLiteral("/VIDEO_TS"));
  spin(host.timers.interval(status::TimerEntry::Replay) + 150);
  EXPECT_EQ(host.log, (QStringList{QStringLiteral("clear text"),
                                   QStringLiteral("start 2 ") + host.fileDialogAnswer}));
}

// Selecting an empty or out-of-range drive only reports it. A drive with a disc closes the current
// file and starts at once.
TEST_F(OpenCommandsTest, SelectDrive) {
  RecordingHost host(
      {folderDrive(QStringLiteral("empty"), blank_), folderDrive(QStringLiteral("movie"), dvd_)});
  OpenCommands& commands = host.commands();
  host.state.sourceKind = playback::SourceKind::MediaFile;
  host.state.mediaPath = movie_;
  host.state.playState = playback::PlayState::Playing;

  commands.selectDrive(0);
  EXPECT_EQ(host.information, QStringList{QStringLiteral("message 0 empty")});
  EXPECT_EQ(host.state.playState, playback::PlayState::Playing);
  // An index past the two drives.
  commands.selectDrive(7);  // a stale menu item
  // This is reported as well, and still nothing is closed.
  EXPECT_EQ(host.information.size(), 2);
  EXPECT_TRUE(host.closeStepsRun.isEmpty());

  commands.selectDrive(1);
  EXPECT_FALSE(host.closeStepsRun.isEmpty());
  EXPECT_EQ(host.state.driveIndex, 1);
  EXPECT_EQ(host.state.sourceKind, playback::SourceKind::DvdDisc);
  EXPECT_EQ(host.log, QStringList{QStringLiteral("start 1 drive 1")});  // at once, no delay
}

// The first press stops playback only for DVD folder and audio CD sources here, and opens the tray
// after the disc-tray delay. The second press closes the tray and logs only that.
TEST_F(OpenCommandsTest, EjectTogglesTheTrayAndStopsOnlyDiscAndDvdFolderPlayback) {
  struct Case {
    playback::SourceKind kind;
    bool stops;
  };
  for (const Case& c :
       {Case{playback::SourceKind::MediaFile, false}, Case{playback::SourceKind::DvdFolder, true},
        Case{playback::SourceKind::AudioCd, true},
        Case{playback::SourceKind::PlaylistItem, false}}) {
    RecordingHost host({folderDrive(QStringLiteral("movie"), dvd_)});
    host.state.sourceKind = c.kind;
    host.state.playState = playback::PlayState::Playing;
    host.active = true;
    OpenCommands& commands = host.commands();
    commands.eject();
    EXPECT_EQ(host.log.contains(QStringLiteral("stop")), c.stops) << int(c.kind);
    EXPECT_FALSE(commands.trayOpen()) << "the tray moves after the delay";
    spin(host.timers.interval(status::TimerEntry::DiscTray) + 150);
    EXPECT_TRUE(commands.trayOpen());
    host.active = true;
    host.log.clear();
    commands.eject();  // the second press closes and never stops
    spin(host.timers.interval(status::TimerEntry::DiscTray) + 150);
    EXPECT_FALSE(commands.trayOpen());
    EXPECT_EQ(host.log, QStringList{QStringLiteral("close tray movie")}) << int(c.kind);
  }

  // With no drives, eject and moveTray log nothing and the tray stays closed.
  RecordingHost none;
  OpenCommands& commands = none.commands();
  commands.eject();
  commands.moveTray();
  EXPECT_FALSE(commands.trayOpen());
  EXPECT_TRUE(none.log.isEmpty());
}

// Images and disc folders holding a Video CD are appended to the drive table as virtual drives,
// and ones with no disc get none. Opening a media file removes them again.
TEST_F(OpenCommandsTest, AnImageOrDiscFolderOpenedIsAVirtualDriveWhileItPlays) {
  // A Video CD image fixture, whose drive is named disc.cue below.
  const QString vcd = media::test::makeVideoCdImage(QStringLiteral("openvcd"), false, 1);
  const QString svcd =
      makeDiscFolder(QStringLiteral("svcd"), {"SVCD/INFO.SVD", "MPEGAV/AVSEQ01.MPG"});
  const QString data = kv::test::makeTempFolder(QStringLiteral("data")) + QStringLiteral("/x.iso");
  ASSERT_FALSE(vcd.isEmpty());
  // 40000 bytes of 'x': an image that holds no disc.
  ASSERT_TRUE(kv::test::writeFile(data, QByteArray(40000, 'x')));
  RecordingHost host({folderDrive(QStringLiteral("movie"), dvd_)});
  OpenCommands& commands = host.commands();
  int drivesChanged = 0;
  // Counts drivesChanged, so the new virtual drive is shown to be announced.
  QObject::connect(&commands, &OpenCommands::drivesChanged, [&] { ++drivesChanged; });

  // The open dialog hands over the image: it is drive 1 and plays as a Video CD at once.
  host.mediaChoice = {true, vcd, {}};
  commands.openMediaFile();
  ASSERT_EQ(host.table.count(), 2);
  EXPECT_TRUE(host.table.drives()[1].device.isVirtual);
  EXPECT_EQ(host.table.drives()[1].name(), QStringLiteral("disc.cue"));
  EXPECT_EQ(host.state.sourceKind, playback::SourceKind::VideoCd);
  EXPECT_EQ(host.log, QStringList{QStringLiteral("start 4 drive 1")});
  EXPECT_GE(drivesChanged, 1);

  // A dropped Super Video CD folder: another virtual drive, the playing disc closed first.
  commands.openPath(svcd);
  ASSERT_EQ(host.table.count(), 3);
  EXPECT_EQ(host.state.sourceKind, playback::SourceKind::SuperVideoCd);
  EXPECT_EQ(host.log.last(), QStringLiteral("start 3 drive 2"));

  // An image without a disc: the "no valid disc" message, and no drive for it.
  commands.openPath(data);
  // Still three drives: none was added for the empty image.
  EXPECT_EQ(host.table.count(), 3) << "images that hold nothing leave no drive";
  ASSERT_EQ(host.information.size(), 1);
  EXPECT_EQ(host.information[0], QStringLiteral("message 0 x.iso"));

  // The same folder again keeps its drive; a media file closes the virtual drives.
  commands.openPath(svcd);
  ASSERT_EQ(host.table.count(), 3);
  EXPECT_EQ(host.log.last(), QStringLiteral("start 3 drive 2"));
  host.mediaChoice = {true, movie_, {}};
  commands.openMediaFile();
  // Only the folder-backed drive remains.
  EXPECT_EQ(host.table.count(), 1);
}

// moveDriveTray returns false for a folder, a plain file, /dev/null (a character device) and a
// missing path.
TEST(DriveTray, OnlyBlockDevicesReceiveTheRequest) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("tray"));
  const QString file = folder + QStringLiteral("/plain");
  ASSERT_TRUE(kv::test::writeFile(file, "x"));
  EXPECT_FALSE(moveDriveTray({QStringLiteral("f"), folder, true}, true));
  EXPECT_FALSE(moveDriveTray({QStringLiteral("p"), file, false}, true));
  EXPECT_FALSE(moveDriveTray({QStringLiteral("n"), QStringLiteral("/dev/null"), false}, true));
  EXPECT_FALSE(
      moveDriveTray({QStringLiteral("m"), folder + QStringLiteral("/missing"), false}, false));
  // The request wrote nothing into the plain file.
  EXPECT_EQ(kv::test::readFile(file), QByteArray("x"));
}

}  // namespace
}  // namespace kv::open
