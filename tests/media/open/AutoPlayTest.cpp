// Automatic play after start-up: the command line first, then the configured start action.

#include "OpenTestSupport.h"

#include "../DiscFixtures.h"
#include "media/open/AutoPlay.h"
#include "media/open/OpenCommands.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace kv::open {
namespace {

using namespace kv::open::test;
using media::test::makeDiscFolder;
namespace keys = kv::settings::keys;

// Checks how the start-up source is chosen and then started. `chooseAutoPlay` is run against a
// table of command-line arguments and configured start actions, over two folder-backed drives.
// Then `OpenCommands::playAtStart` is run through a `RecordingHost` that logs each start. The
// cases show that the first argument decides alone: a missing file gives an empty choice even when
// a start action is set. The start action is consulted only when no argument is given.
// `playAtStart` reads its start action, recent file and subtitle switches from settings, so each
// block writes them before building its host.
TEST(AutoPlay, ChoiceFromArgumentsAndStartActions) {
  ensureApplication();
  const QString folder = kv::test::makeTempFolder(QStringLiteral("auto"));
  const QString clip = folder + QStringLiteral("/clip.mkv");
  const QString ifo = folder + QStringLiteral("/vts_01_0.ifo");
  ASSERT_TRUE(kv::test::writeFile(clip, "x"));
  ASSERT_TRUE(kv::test::writeFile(ifo, "x"));
  // An empty disc folder backs drive 0, so any choice that looks for a disc must skip it; the DVD
  // folder backs drive 1.
  const QString blank = makeDiscFolder(QStringLiteral("blank"), {});
  const QString dvd = makeDiscFolder(QStringLiteral("dvd"), {"VIDEO_TS/VIDEO_TS.IFO"});
  // Drives take their indices in the order given here, so sr0 is 0 and sr1 is 1, the indices the
  // expected choices carry.
  RecordingHost host(
      {folderDrive(QStringLiteral("sr0"), blank), folderDrive(QStringLiteral("sr1"), dvd)});
  const QString missing = folder + QStringLiteral("/gone.avi");
  // The upper-case .ISO extension still yields a DiscImage choice below, so that check ignores
  // case.
  const QString iso = folder + QStringLiteral("/movie.ISO");
  ASSERT_TRUE(kv::test::writeFile(iso, "x"));
  // The names are lower case on disk, and the expected IFO path keeps them as found rather than in
  // upper case.
  const QString otherDvd = makeDiscFolder(QStringLiteral("film"), {"video_ts/video_ts.ifo"});
  // A Video CD layout, which the table expects reported as a DiscImage whose path is the folder
  // itself.
  const QString vcd = makeDiscFolder(QStringLiteral("vcd"), {"VCD/INFO.VCD", "MPEGAV/AVSEQ01.DAT"});

  using K = AutoPlayChoice;
  // The inputs list holds the arguments, the start action, then the last file, the playlist entry
  // count and the favourite, as the cases fill them.
  struct Case {
    const char* what;
    AutoPlayInputs in;
    // A default-constructed choice is the "play nothing" result that many cases expect.
    AutoPlayChoice expected;
  };
  // Drive 1 is found both by its mount point with a trailing slash and by FirstDisc, which skips
  // the blank sr0. An unknown root still gives a Drive choice, with index -1. Playlist needs at
  // least one entry: counts 2 and 1 give Playlist, 0 gives nothing. StartAction(9) has no named
  // value and yields nothing.
  const Case cases[] = {
      {"file argument", {{clip}, StartAction::FirstDisc}, {K::MediaFile, -1, clip, true}},
      {"ifo argument", {{ifo}}, {K::DvdFolder, -1, ifo, false}},
      {"only the first argument", {{missing, clip}}, {}},
      {"missing file", {{missing}, StartAction::FirstDisc}, {}},
      {"drive by mount point", {{dvd + QStringLiteral("/")}}, {K::Drive, 1, {}, false}},
      {"drive by name", {{QStringLiteral("sr0")}}, {K::Drive, 0, {}, false}},
      {"unknown drive root", {{QStringLiteral("/media/none/")}}, {K::Drive, -1, {}, false}},
      {"disc image", {{iso}}, {K::DiscImage, -1, iso, false}},
      {"a DVD folder no drive stands for",
       {{otherDvd}},
       {K::DvdFolder, -1, otherDvd + QStringLiteral("/video_ts/video_ts.ifo"), false}},
      {"its VIDEO_TS folder",
       {{otherDvd + QStringLiteral("/video_ts")}},
       {K::DvdFolder, -1, otherDvd + QStringLiteral("/video_ts/video_ts.ifo"), false}},
      {"a Video CD folder", {{vcd}}, {K::DiscImage, -1, vcd, false}},
      {"a folder without a disc", {{folder}}, {}},
      {"nothing", {{}, StartAction::Nothing, clip}, {}},
      {"unknown action", {{}, StartAction(9), clip}, {}},
      {"first disc", {{}, StartAction::FirstDisc}, {K::Drive, 1, {}, false}},
      {"last file", {{}, StartAction::LastFile, clip}, {K::MediaFile, -1, clip, true}},
      {"last file gone", {{}, StartAction::LastFile, missing}, {}},
      {"last file is a folder", {{}, StartAction::LastFile, folder}, {}},
      {"playlist", {{}, StartAction::Playlist, {}, 2}, {K::Playlist, -1, {}, false}},
      {"one entry", {{}, StartAction::Playlist, {}, 1}, {K::Playlist, -1, {}, false}},
      {"empty playlist", {{}, StartAction::Playlist, {}, 0}, {}},
      {"favourite", {{}, StartAction::FirstFavourite, {}, 0, clip}, {K::MediaFile, -1, clip, true}},
      {"no favourite", {{}, StartAction::FirstFavourite, clip, 0, {}}, {}},
  };
  // Whole choices are compared, so a wrong drive index or path fails as well as a wrong kind; the
  // label names the failing case.
  for (const Case& c : cases) EXPECT_EQ(chooseAutoPlay(c.in, host.table), c.expected) << c.what;

  // With only the blank drive, FirstDisc finds no disc and the choice is empty; it does not fall
  // back to drive 0.
  RecordingHost noDisc({folderDrive(QStringLiteral("sr0"), blank)});
  EXPECT_EQ(chooseAutoPlay({{}, StartAction::FirstDisc}, noDisc.table), AutoPlayChoice{});
}

// Settings persist between blocks: the Playlist action written in the second block is still in
// force for the third, which writes none.
TEST(AutoPlay, StartsTheChosenSourceAtOnce) {
  ensureApplication();
  // Both switches are on, so a .srt beside the media file is loaded with it, as the first two
  // blocks check.
  settings::write(keys::subtitle::Autoscan, true);
  settings::write(keys::video::AutoSrt, true);
  const QString folder = kv::test::makeTempFolder(QStringLiteral("last"));
  const QString clip = folder + QStringLiteral("/clip.mp4");
  ASSERT_TRUE(kv::test::writeFile(clip, "x"));
  ASSERT_TRUE(kv::test::writeFile(folder + QStringLiteral("/clip.srt"), "x"));
  const QString dvd = makeDiscFolder(QStringLiteral("dvd"), {"VIDEO_TS/VIDEO_TS.IFO"});

  {  // last file with its subtitle beside it
    settings::write(keys::start_set::AutoPlay, int(StartAction::LastFile));
    settings::write(keys::options::RecentFile, clip);
    RecordingHost host;
    OpenCommands& commands = host.commands();
    // With no arguments, the LastFile action plays the recent file written just above.
    commands.playAtStart({});
    // The text is cleared before the start; the start line is compared exactly as the host logs
    // it.
    EXPECT_EQ(host.log,
              (QStringList{QStringLiteral("clear text"), QStringLiteral("start 6 ") + clip}));
    EXPECT_EQ(host.loadedSubtitle, folder + QStringLiteral("/clip.srt"));
  }
  {  // a command-line file wins over the start action and brings the subtitle beside it
    // A five-entry playlist would play if the argument were ignored; the last log line shows the
    // file instead.
    settings::write(keys::start_set::AutoPlay, int(StartAction::Playlist));
    RecordingHost host({folderDrive(QStringLiteral("movie"), dvd)});
    host.playlistEntries = 5;
    OpenCommands& commands = host.commands();
    commands.playAtStart({clip});
    EXPECT_EQ(host.log.last(), QStringLiteral("start 6 ") + clip);
    EXPECT_EQ(host.loadedSubtitle, folder + QStringLiteral("/clip.srt"));
  }
  {  // playlist
    // No start action is written here, so the Playlist action from the block above applies.
    RecordingHost host;
    host.playlistEntries = 3;
    // The test checks only the resulting source kind and the start line logged for this index.
    host.state.playlistIndex = 7;
    OpenCommands& commands = host.commands();
    commands.playAtStart({});
    EXPECT_EQ(host.state.sourceKind, playback::SourceKind::PlaylistItem);
    EXPECT_EQ(host.log.last(), QStringLiteral("start 7 playlist 1"));
  }
  {  // a drive given as its mount point
    RecordingHost host({folderDrive(QStringLiteral("movie"), dvd)});
    OpenCommands& commands = host.commands();
    // The mount point without a trailing slash still matches the only drive, so driveIndex becomes
    // 0.
    commands.playAtStart({dvd});
    EXPECT_EQ(host.state.driveIndex, 0);
    EXPECT_EQ(host.log.last(), QStringLiteral("start 1 drive 0"));
  }
  {  // a missing command-line file: nothing at all
    RecordingHost host;
    OpenCommands& commands = host.commands();
    // A missing argument ends the start-up: nothing is logged, no message is shown, and the
    // Playlist action is not tried.
    commands.playAtStart({folder + QStringLiteral("/none.avi")});
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(host.information.isEmpty());
  }
}

}  // namespace
}  // namespace kv::open
