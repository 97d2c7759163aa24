// Transport commands on real pipelines, with the timer list and main tick on a Qt event loop:
// what the user sees of pause, seeking, stepping and stopping.
#include "GraphTestSupport.h"
#include "MediaFixtures.h"

#include "playback/MediaStarter.h"
#include "playback/Transport.h"
#include "status/StatusController.h"
#include "status/TimeText.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cmath>

namespace kv::playback::test {
namespace {

using status::StatusController;
using status::TimerList;

// Plays a media file the way the player does: the transport opens through the media starter.
struct Player : SourceStarter, PlaylistEntries {
  PlayerState state;
  PlayerStateMachine machine{state};
  FilterGraph graph;
  TimerList timers;
  Transport transport{machine, graph, timers, *this};
  QStringList playlist;
  QStringList started;
  MediaStarter starter{machine, graph, timers};
  StatusController status{machine, graph, transport, timers};
  bool ended = false;

  Player() {
    starter.setPlaylist(this);
    QObject::connect(&graph, &FilterGraph::graphComplete, [this] {
      ended = true;
      transport.onStreamEnd(false);
    });
  }
  void openAndStartCurrentSource() override { startCurrentSource(); }
  void startCurrentSource() override {
    starter.start(state.driveIndex);
    started << QFileInfo(state.mediaPath).fileName();
  }
  int trackCount() const override { return 0; }
  int playlistCount() const override { return count(); }
  int count() const override { return static_cast<int>(playlist.size()); }
  QString path(int entry) const override { return playlist.value(entry - 1); }

  double graphSeconds() const {
    const auto ns = graph.positionNs();
    return ns ? *ns / 1e9 : -1;
  }
  // Waits for the duration poller and the main tick to know the stream.
  bool settled() {
    return spinUntil([&] { return state.duration > 0 && state.position > 0; }, 4000);
  }
};

class TransportPipelineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ensureApp();
    loadCodecFolder();
  }
  void SetUp() override {
    // These tests watch the clock: sinks wait for it.
    qputenv("KORVANEDVD_SINK_SYNC", "1");
    path_ = mediaFixture(QStringLiteral("long.mp4"));
    ASSERT_FALSE(path_.isEmpty());
  }
  void TearDown() override { qputenv("KORVANEDVD_SINK_SYNC", "0"); }
  void start(Player& p) {
    p.state.sourceKind = SourceKind::MediaFile;
    p.state.mediaPath = path_;
    p.transport.playPause();
    ASSERT_EQ(p.state.playState, PlayState::Playing);
    ASSERT_TRUE(p.timers.isEnabled(TimerEntry::MainTick));
  }
  QString path_;
};

TEST_F(TransportPipelineTest, PauseHoldsThePositionAndPlayResumes) {
  Player p;
  start(p);
  spinFor(700);
  p.transport.playPause();  // playing: pauses
  EXPECT_EQ(p.state.playState, PlayState::Paused);
  EXPECT_EQ(p.state.osdText, QStringLiteral("Pause"));
  spinFor(200);
  const double held = p.graphSeconds();
  spinFor(500);
  EXPECT_NEAR(p.graphSeconds(), held, 0.05);
  p.transport.playPause();
  EXPECT_EQ(p.state.playState, PlayState::Playing);
  spinFor(600);
  EXPECT_GT(p.graphSeconds(), held + 0.3);
}

TEST_F(TransportPipelineTest, SeekStepsAndGoToTimeLandNearTheirTarget) {
  Player p;
  start(p);
  ASSERT_TRUE(p.settled());
  EXPECT_EQ(p.state.duration, 12);
  EXPECT_EQ(p.status.displays().durationText, QStringLiteral("00:00:12"));

  const struct {
    const char* what;
    std::function<void()> command;
    std::function<int()> target;
  } cases[] = {
      {"+5", [&] { p.transport.seekBy(5); }, [&] { return p.state.position + 5; }},
      {"-5", [&] { p.transport.seekBy(-5); }, [&] { return std::max(0, p.state.position - 5); }},
      {"B", [&] { p.transport.jumpToMark(2); }, [&] { return 6; }},
      {"go to 9", [&] { p.transport.seekTo(9); }, [&] { return 9; }},
      {"A", [&] { p.transport.jumpToMark(1); }, [&] { return 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int target = c.target();
    c.command();
    spinFor(350);  // a few main ticks
    EXPECT_LE(std::abs(p.state.position - target), 1)
        << "position " << p.state.position << " target " << target;
    EXPECT_EQ(p.status.displays().positionText.right(2).toInt(), p.state.position % 60);
  }
}

TEST_F(TransportPipelineTest, StepWhilePausedShowsTheNextFrame) {
  Player p;
  start(p);
  spinFor(500);
  p.transport.pause();
  spinFor(300);
  const auto before = p.graph.frames().last();
  ASSERT_TRUE(before);
  bool stepped = false;
  QObject::connect(&p.graph, &FilterGraph::frameStepped, [&] { stepped = true; });
  p.state.hasVideo = true;
  p.transport.stepFrame();
  EXPECT_EQ(p.state.playState, PlayState::Paused);
  EXPECT_EQ(p.state.osdText, QStringLiteral("Step"));
  ASSERT_TRUE(spinUntil([&] { return stepped; }, 3000));
  spinFor(100);
  const auto after = p.graph.frames().last();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->timestampNs - before->timestampNs, 40'000'000)  // one frame at 25 fps
      << before->timestampNs << " -> " << after->timestampNs << " frames "
      << p.graph.frames().frameCount();
  const double held = p.graphSeconds();
  spinFor(300);
  EXPECT_NEAR(p.graphSeconds(), held, 0.05) << "still paused after the step";
}

TEST_F(TransportPipelineTest, StopTearsDownAfterTheDelayAndKeepsAFileForReplay) {
  Player p;
  start(p);
  spinFor(400);
  p.transport.stop();
  spinFor(100);
  p.transport.stop();
  EXPECT_TRUE(p.graph.graphActive()) << "the stop waits for its timer";
  ASSERT_TRUE(spinUntil([&] { return p.state.playState == PlayState::Stopped; }, 1000));
  EXPECT_FALSE(p.graph.graphActive());
  EXPECT_EQ(GST_BIN_NUMCHILDREN(GST_BIN(p.graph.pipeline())), 0);
  EXPECT_EQ(p.state.position, 0);
  EXPECT_EQ(p.state.sourceKind, SourceKind::MediaFile);
  spinFor(200);
  EXPECT_EQ(p.status.displays().positionText, QStringLiteral("00:00:00"));

  // Play again replays the same file.
  p.transport.playPause();
  EXPECT_EQ(p.state.playState, PlayState::Playing);
  EXPECT_TRUE(p.graph.graphActive());
}

TEST_F(TransportPipelineTest, EndOfStreamStopsThroughTheTimerList) {
  qputenv("KORVANEDVD_SINK_SYNC", "0");
  Player p;
  p.state.sourceKind = SourceKind::MediaFile;
  p.state.mediaPath = mediaFixture(QStringLiteral("clip.mkv"));
  p.transport.playPause();
  ASSERT_TRUE(spinUntil([&] { return p.ended; }, 10000));
  ASSERT_TRUE(spinUntil([&] { return p.state.playState == PlayState::Stopped; }, 2000));
  EXPECT_FALSE(p.graph.graphActive());
  EXPECT_EQ(p.state.sourceKind, SourceKind::MediaFile);
}

TEST_F(TransportPipelineTest, SpeedChangesTheWallTimeOfTheStream) {
  for (int permille : {2000, 500}) {
    SCOPED_TRACE(permille);
    Player p;
    start(p);
    spinFor(300);
    p.transport.setSpeed(permille);
    EXPECT_EQ(p.state.osdText, speedMessage(permille));
    spinFor(300);  // the rate seek settles
    // Two seconds of the stream, timed on the wall clock.
    const double from = p.graphSeconds();
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(spinUntil([&] { return p.graphSeconds() >= from + 2.0; }, 8000));
    const double expected = 2.0 * 1000.0 / permille;
    EXPECT_NEAR(wall.elapsed() / 1000.0, expected, expected * 0.05);
  }
  // The next source starts at the speed in force.
  Player p;
  p.state.sourceKind = SourceKind::MediaFile;
  p.state.speedPermille = 2000;
  p.state.mediaPath = mediaFixture(QStringLiteral("four.mp4"));
  QElapsedTimer wall;
  wall.start();
  p.transport.playPause();
  ASSERT_TRUE(spinUntil([&] { return p.ended; }, 15000));
  EXPECT_NEAR(wall.elapsed() / 1000.0, 2.0, 0.2);
}

// A ".TS" whose length nobody can tell: Position comes from the one-second clock, which counts
// while playing and stands still in pause.
TEST_F(TransportPipelineTest, PositionClockCountsATransportStreamOfUnknownLength) {
  Player p;
  p.state.sourceKind = SourceKind::MediaFile;
  p.state.mediaPath = mediaFixture(QStringLiteral("noclock.ts"));
  ASSERT_FALSE(p.state.mediaPath.isEmpty());
  p.transport.playPause();
  ASSERT_EQ(p.state.playState, PlayState::Playing);
  EXPECT_EQ(p.state.mediaExt, QStringLiteral(".TS"));
  ASSERT_TRUE(spinUntil([&] { return p.graphSeconds() > 0.2; }, 4000))
      << "the stream plays by its timestamps";
  EXPECT_FALSE(p.graph.durationNs().value_or(0) > 0) << "the fixture must not tell its length";

  QElapsedTimer wall;
  wall.start();
  spinFor(2600);
  EXPECT_EQ(p.state.duration, 0);
  EXPECT_TRUE(p.status.positionClock().isEnabled());
  EXPECT_GE(p.state.position, 2);
  EXPECT_LE(p.state.position, 3);

  p.transport.playPause();  // pause
  ASSERT_EQ(p.state.playState, PlayState::Paused);
  spinFor(1200);  // the clock's first tick in pause turns it off without counting
  const int held = p.state.position;
  EXPECT_FALSE(p.status.positionClock().isEnabled());
  spinFor(1500);
  EXPECT_EQ(p.state.position, held);

  p.transport.playPause();  // resume
  ASSERT_EQ(p.state.playState, PlayState::Playing);
  spinFor(2300);
  EXPECT_GE(p.state.position, held + 2);
  EXPECT_LE(p.state.position, held + 3);
  EXPECT_EQ(p.status.displays().positionText, status::hmsText(p.state.position));
}

TEST_F(TransportPipelineTest, PlaylistEntriesFollowEachOtherThenStop) {
  qputenv("KORVANEDVD_SINK_SYNC", "0");
  Player p;
  p.playlist = {mediaFixture(QStringLiteral("tone.ogg")), mediaFixture(QStringLiteral("clip.mkv")),
                mediaFixture(QStringLiteral("tone.wav"))};
  p.state.sourceKind = SourceKind::PlaylistItem;
  p.state.playlistIndex = 2;
  p.transport.playPause();
  ASSERT_TRUE(spinUntil(
      [&] { return p.started.size() == 2 && p.state.playState == PlayState::Playing; }, 10000));
  EXPECT_EQ(p.state.playlistIndex, 3);
  ASSERT_TRUE(spinUntil([&] { return p.state.playState == PlayState::Stopped; }, 10000));
  EXPECT_EQ(p.started, (QStringList{QStringLiteral("clip.mkv"), QStringLiteral("tone.wav")}));
  EXPECT_EQ(p.state.playlistIndex, 1) << "a stop starts the list again";
  EXPECT_EQ(p.state.sourceKind, SourceKind::PlaylistItem);
}

}  // namespace
}  // namespace kv::playback::test
