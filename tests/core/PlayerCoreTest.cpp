// The player core without a window: what the windows would see of it through its signals, its
// commands and the one prompts interface, on real playback of a generated clip.
#include "DiscFixtures.h"
#include "GraphTestSupport.h"
#include "MediaFixtures.h"

#include "core/PlayerCore.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kv::core {
namespace {

using namespace kv::playback;
using playback::test::spinUntil;

// Answers the core's questions the way a user at the dialogs would.
struct ScriptedPrompts : UserPrompts {
  MediaFileChoice media;
  std::optional<std::int64_t> time;
  std::int64_t askedDuration = -1;
  MediaFileChoice chooseMediaFile() override { return media; }
  QString chooseFile(const QStringList&) override { return {}; }
  std::optional<std::int64_t> chooseTime(std::int64_t duration) override {
    askedDuration = duration;
    return time;
  }
  std::optional<ResumeChoice> askResume(bool) override { return std::nullopt; }
};

// Everything the core tells the windows, in order.
struct Seam {
  QStringList told;
  explicit Seam(PlayerCore& core) {
    auto note = [this](const char* what) { return [this, what] { told << QLatin1String(what); }; };
    QObject::connect(&core, &PlayerCore::controlsChanged, note("controls"));
    QObject::connect(&core, &PlayerCore::cursorResetRequested, note("cursor"));
    QObject::connect(&core, &PlayerCore::seekBarsReset, note("seek bars"));
    QObject::connect(&core, &PlayerCore::sidePanelRequested, note("side panel"));
    QObject::connect(&core, &PlayerCore::osdChanged, note("osd"));
    QObject::connect(&core, &PlayerCore::mediaTypeChanged,
                     [this](const QString& code) { told << QStringLiteral("media type ") + code; });
    QObject::connect(&core, &PlayerCore::messageShown, [this](const QString& text, bool warning) {
      told << (warning ? QStringLiteral("warning ") : QStringLiteral("information ")) + text;
    });
  }
};

class PlayerCoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    playback::test::ensureApp();
    playback::test::loadCodecFolder();
    qputenv("KORVANEDVD_DRIVES", "");
  }
};

TEST_F(PlayerCoreTest, PlaysAFileThroughItsCommandsAndTellsTheWindowsWhatChanged) {
  const QString clip = playback::test::mediaFixture(QStringLiteral("long.mp4"));
  ASSERT_FALSE(clip.isEmpty());
  PlayerCore core;
  ScriptedPrompts prompts;
  core.setPrompts(&prompts);
  core.startUp();
  core.startDevices();
  core.commands().add(QStringLiteral("open"), {QStringLiteral("OpenMediaFiles1")},
                      [&core](int) { core.openCommands().openMediaFile(); });
  core.commands().add(QStringLiteral("stop"), {QStringLiteral("Stop1")},
                      [&core](int) { core.transport().stop(); });
  Seam seam(core);

  // Play with nothing chosen and no drive: the no-disc message, as information.
  core.commands().add(QStringLiteral("play"), {QStringLiteral("Play1")},
                      [&core](int) { core.transport().playPause(); });
  ASSERT_TRUE(core.commands().run(QStringLiteral("Play1")));
  ASSERT_FALSE(seam.told.filter(QStringLiteral("information ")).isEmpty());
  EXPECT_TRUE(seam.told.filter(QStringLiteral("information "))
                  .first()
                  .startsWith(QStringLiteral("information ") + core.language().messages().text(0)));

  // Open a file through the prompts: the start follows the menu's closing.
  prompts.media = {true, clip, {}};
  seam.told.clear();
  ASSERT_TRUE(core.commands().run(QStringLiteral("OpenMediaFiles1")));
  ASSERT_TRUE(spinUntil([&] { return core.state().playState == PlayState::Playing; }, 10000));
  EXPECT_EQ(core.state().sourceKind, SourceKind::MediaFile);
  EXPECT_TRUE(seam.told.contains(QStringLiteral("media type 4")));
  EXPECT_TRUE(seam.told.contains(QStringLiteral("controls")));

  // Stop: after the deferred teardown the windows reset their pointer, seek bars and panel.
  seam.told.clear();
  ASSERT_TRUE(core.commands().run(QStringLiteral("Stop1")));
  ASSERT_TRUE(spinUntil([&] { return core.state().playState == PlayState::Stopped; }, 5000));
  for (const char* told : {"cursor", "seek bars", "side panel", "controls"})
    EXPECT_TRUE(seam.told.contains(QLatin1String(told))) << told;
  EXPECT_LT(seam.told.indexOf(QStringLiteral("cursor")),
            seam.told.indexOf(QStringLiteral("seek bars")));
  core.shutDown();
}

// A disc image in a playlist plays as the disc it holds, from a virtual drive the windows are
// told of; a graph that stops making progress tells them why.
TEST_F(PlayerCoreTest, APlaylistEntryThatIsADiscImagePlaysAsItsDisc) {
  const QString cue =
      media::test::makeAudioCdImage(QStringLiteral("listcd"), QStringLiteral("Listed"), {2});
  ASSERT_FALSE(cue.isEmpty());
  PlayerCore core;
  core.startUp();
  core.startDevices();
  Seam seam(core);
  int drivesChanged = 0;
  QObject::connect(&core, &PlayerCore::drivesChanged, [&] { ++drivesChanged; });
  core.playlists().create(QStringLiteral("Discs"));
  core.playlists().appendToCurrent({cue});
  core.stateMachine().fields().playlistIndex = 1;
  core.openCommands().openPlaylistEntry();
  ASSERT_TRUE(spinUntil([&] { return core.state().playState == PlayState::Playing; }, 10000));
  EXPECT_EQ(core.state().sourceKind, SourceKind::AudioCd);
  EXPECT_GE(drivesChanged, 1);
  EXPECT_EQ(core.drives().at(core.state().driveIndex)->label, QStringLiteral("Listed"));
  EXPECT_TRUE(seam.told.contains(QStringLiteral("media type 3")));
  core.shutDown();
}

TEST_F(PlayerCoreTest, TheOsdSwitchIsTheCoresAndTheRefreshShowsItsMark) {
  PlayerCore core;
  Seam seam(core);
  const auto checked = [&core] {
    const status::ControlState* c =
        core.controlStates().find(status::ControlSurface::MainWindow, QStringLiteral("OSDonoff1"));
    return c && c->checked.value_or(false);
  };
  core.refresh();
  EXPECT_TRUE(core.osdChecked());
  EXPECT_TRUE(checked());
  ASSERT_TRUE(core.commands().run(QStringLiteral("OSDonoff1")));
  EXPECT_FALSE(core.osdChecked());
  EXPECT_FALSE(checked());  // every command ends with the refresh
  EXPECT_FALSE(core.osdLook().visible);
  EXPECT_EQ(seam.told, (QStringList{QStringLiteral("controls"), QStringLiteral("osd"),
                                    QStringLiteral("controls")}));
}

TEST_F(PlayerCoreTest, GoToTimeAsksThePromptsWithinTheLengthAndSeeks) {
  const QString clip = playback::test::mediaFixture(QStringLiteral("long.mp4"));
  ASSERT_FALSE(clip.isEmpty());
  // The length is read once a second while the clip plays: the sinks keep to the clock here.
  qputenv("KORVANEDVD_SINK_SYNC", "1");
  PlayerCore core;
  core.startUp();
  ScriptedPrompts prompts;
  core.setPrompts(&prompts);
  core.openCommands().playAtStart({clip});
  ASSERT_TRUE(spinUntil([&] { return core.state().playState == PlayState::Playing; }, 10000));
  ASSERT_TRUE(spinUntil([&] { return core.state().duration == 12; }, 5000));
  prompts.time = 9;
  core.transport().askGoToTime();
  EXPECT_EQ(prompts.askedDuration, 12);
  EXPECT_TRUE(spinUntil([&] { return core.state().position >= 9; }, 5000)) << core.state().position;
  core.shutDown();
  qputenv("KORVANEDVD_SINK_SYNC", "0");
}

}  // namespace
}  // namespace kv::core
