// The transport commands' decisions: states, messages, check marks, seek targets, number keys,
// teardown and the end of a stream.
#include "TransportFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::playback::test {
namespace {

// Picks which transport method a state-table row calls; no row below uses Stop.
enum class Cmd { Play, Pause, Step, Stop };

// One row of the play-state table: the source kind, starting state and video flag are set on a
// fresh rig before the command runs, and the remaining fields are what the rig must show
// afterwards.
struct StateCase {
  const char* name;
  SourceKind kind;
  PlayState from;
  bool hasVideo;
  Cmd cmd;
  PlayState to;
  const char* osd;  // nullptr: no message posted
  // Engine call names the command must produce, joined with commas in order; an empty string means
  // the engine was not called at all.
  const char* engineCalls;
};

// Play toggles between pause and resume, and pause does nothing when already paused or stopped. A
// frame step needs video and a playing or paused state, and it never runs during a scan. Leaving a
// scan through play reaches Playing without an engine run call.
TEST(TransportTest, CommandsMoveThePlayStateAsTheTableSays) {
  const StateCase cases[] = {
      {"play while playing pauses", SourceKind::MediaFile, PlayState::Playing, true, Cmd::Play,
       PlayState::Paused, "Pause", "pause"},
      {"play while paused resumes", SourceKind::MediaFile, PlayState::Paused, true, Cmd::Play,
       PlayState::Playing, "Play", "run"},
      {"play while scanning resumes without run", SourceKind::DvdDisc, PlayState::FastForward, true,
       Cmd::Play, PlayState::Playing, "Play", ""},
      {"pause when paused does nothing", SourceKind::MediaFile, PlayState::Paused, true, Cmd::Pause,
       PlayState::Paused, nullptr, ""},
      {"pause when stopped does nothing", SourceKind::MediaFile, PlayState::Stopped, true,
       Cmd::Pause, PlayState::Stopped, nullptr, ""},
      {"step while playing pauses", SourceKind::MediaFile, PlayState::Playing, true, Cmd::Step,
       PlayState::Paused, "Step", "step"},
      {"step while paused stays paused", SourceKind::MediaFile, PlayState::Paused, true, Cmd::Step,
       PlayState::Paused, "Step", "step"},
      {"step without video does nothing", SourceKind::MediaFile, PlayState::Playing, false,
       Cmd::Step, PlayState::Playing, nullptr, ""},
      {"step when stopped does nothing", SourceKind::MediaFile, PlayState::Stopped, true, Cmd::Step,
       PlayState::Stopped, nullptr, ""},
      {"step while scanning does nothing", SourceKind::DvdDisc, PlayState::FastBackward, true,
       Cmd::Step, PlayState::FastBackward, nullptr, ""},
  };
  // Each row gets its own rig, so no state, timer or call log leaks from one row into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransportRig rig;
    rig.state.sourceKind = c.kind;
    rig.state.playState = c.from;
    rig.state.hasVideo = c.hasVideo;
    switch (c.cmd) {
      case Cmd::Play: rig.transport.playPause(); break;
      case Cmd::Pause: rig.transport.pause(); break;
      case Cmd::Step: rig.transport.stepFrame(); break;
      case Cmd::Stop: rig.transport.stop(); break;
    }
    EXPECT_EQ(rig.state.playState, c.to);
    // A posted message must also mark the message active, and the OsdMessage timer must be the
    // most recent timer started.
    if (c.osd) {
      EXPECT_EQ(rig.state.osdText, QString::fromLatin1(c.osd));
      EXPECT_TRUE(rig.state.osdMessageActive);
      EXPECT_EQ(rig.timers.started.back(), TimerEntry::OsdMessage);
    } else {
      EXPECT_FALSE(rig.state.osdMessageActive);
    }
    // Joining the log makes the comparison order-sensitive, and it also proves that no call was
    // made beyond the expected ones.
    EXPECT_EQ(rig.engine.calls.join(QLatin1Char(',')), QString::fromLatin1(c.engineCalls));
  }
}

// With a navigator present, leaving pause or either scan direction sends exactly one navigator
// call for forward play at rate 1, and the state becomes Playing.
TEST(TransportTest, PlayFromPauseOrScanTellsTheNavigatorToPlayForwardsAtNormalSpeed) {
  for (PlayState from : {PlayState::Paused, PlayState::FastBackward, PlayState::FastForward}) {
    TransportRig rig;
    rig.state.sourceKind = SourceKind::DvdFolder;
    rig.state.playState = from;
    rig.engine.hasNavigator = true;
    rig.transport.playPause();
    EXPECT_EQ(rig.state.playState, PlayState::Playing);
    EXPECT_EQ(rig.engine.nav.calls, QStringList{QStringLiteral("forwards 1")});
  }
}

// Starting from Stopped reopens the source through the host and clears the stale duration, so 77
// here becomes 0; the main tick timer is enabled only when the engine reports an active graph.
TEST(TransportTest, PlayWhileStoppedOpensTheSourceAndRunsTheMainTickOnlyWithAGraph) {
  for (bool graph : {true, false}) {
    TransportRig rig;
    rig.state.sourceKind = SourceKind::MediaFile;
    rig.state.duration = 77;
    rig.engine.active = graph;
    rig.transport.playPause();
    EXPECT_EQ(rig.state.duration, 0);
    EXPECT_TRUE(rig.host.calls.contains(QStringLiteral("open")));
    EXPECT_EQ(rig.timers.isEnabled(TimerEntry::MainTick), graph);
  }
}

// One fast-scan row. A DVD at chapter 0 is treated as being in a menu, and checkedTag is the menu
// item that must be ticked afterwards, 0 meaning none.
struct ScanCase {
  const char* name;
  SourceKind kind;
  PlayState from;
  int chapter;
  ScanDirection direction;
  int tag;
  PlayState to;
  const char* osd;
  // Navigator calls joined with commas; empty means the navigator was not called.
  const char* navCall;
  int checkedTag;
};

// In these rows a tag is ten times the rate, so tag 2 is 0.2X and 320 is 32X. A DVD in a title
// switches state, ticks the item and tells the navigator, while a DVD at chapter 0 only ticks and
// posts the message. A media file only posts the message, and paused or stopped sources ignore the
// command.
TEST(TransportTest, FastScanItemsSetTheStateCheckMarkAndMessage) {
  const auto F = ScanDirection::Forward;
  const auto B = ScanDirection::Backward;
  const ScanCase cases[] = {
      {"quarter forward", SourceKind::DvdDisc, PlayState::Playing, 2, F, 2, PlayState::FastForward,
       "Forward: 0.2X", "forwards 0.2", 2},
      {"32 forward", SourceKind::DvdDisc, PlayState::FastBackward, 2, F, 320,
       PlayState::FastForward, "Forward: 32X", "forwards 32", 320},
      {"8 backward", SourceKind::DvdFolder, PlayState::FastForward, 1, B, 80,
       PlayState::FastBackward, "Backward: 8X", "backwards 8", 80},
      {"in a menu: mark and message only", SourceKind::DvdDisc, PlayState::Playing, 0, F, 40,
       PlayState::Playing, "Forward: 4X", "", 40},
      {"media file: message only", SourceKind::MediaFile, PlayState::Playing, 0, F, 20,
       PlayState::Playing, "Forward: 2X", "", 0},
      {"paused: nothing", SourceKind::DvdDisc, PlayState::Paused, 3, F, 20, PlayState::Paused,
       nullptr, "", 0},
      {"stopped: nothing", SourceKind::DvdDisc, PlayState::Stopped, 3, B, 20, PlayState::Stopped,
       nullptr, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransportRig rig;
    rig.engine.hasNavigator = true;
    rig.state.sourceKind = c.kind;
    rig.state.playState = c.from;
    rig.state.chapter = c.chapter;
    rig.transport.fastScan(c.direction, c.tag);
    EXPECT_EQ(rig.state.playState, c.to);
    EXPECT_EQ(rig.state.osdText, c.osd ? QString::fromLatin1(c.osd) : QString());
    EXPECT_EQ(rig.engine.nav.calls.join(QLatin1Char(',')), QString::fromLatin1(c.navCall));
    const auto& m = rig.transport.menus();
    // The item for the scanned direction carries the expected tick.
    EXPECT_EQ(c.direction == F ? m.fastForwardTag : m.fastBackwardTag, c.checkedTag);
    // The opposite direction's item must end unticked, even when the rig started out scanning that
    // way.
    EXPECT_EQ(c.direction == F ? m.fastBackwardTag : m.fastForwardTag, 0);
  }
}

// scanForward and scanBackward reuse the stored rate. A rate of 16 matches the item tagged 160,
// while 3 matches no item, so backward scanning runs with no tick at all and the earlier forward
// tick is cleared as well.
TEST(TransportTest, StoredScanRatesMarkTheMatchingItemOnly) {
  TransportRig rig;
  rig.state.sourceKind = SourceKind::DvdDisc;
  rig.state.playState = PlayState::Playing;
  rig.state.chapter = 1;
  rig.state.forwardRate = 16;
  rig.transport.scanForward();
  EXPECT_EQ(rig.state.osdText, QStringLiteral("Forward: 16X"));
  EXPECT_EQ(rig.transport.menus().fastForwardTag, 160);
  // No navigator: the state still changes.
  EXPECT_EQ(rig.state.playState, PlayState::FastForward);

  rig.state.backwardRate = 3;
  rig.transport.scanBackward();
  EXPECT_EQ(rig.state.playState, PlayState::FastBackward);
  EXPECT_EQ(rig.transport.menus().fastBackwardTag, 0);
  EXPECT_EQ(rig.transport.menus().fastForwardTag, 0);
  EXPECT_EQ(rig.state.osdText, QStringLiteral("Backward: 3X"));
}

// Direction 1 slows down, 2 returns to 1.0X and 3 speeds up, all in thousandths. The value reaches
// the engine, the menu and the message, which shows it with one decimal.
TEST(TransportTest, SpeedStepsStopAtTheirLimitsAndReachTheEngine) {
  TransportRig rig;
  // Eight slower steps are enough to reach the floor of 200.
  for (int i = 0; i < 8; ++i) rig.transport.stepSpeed(1);
  EXPECT_EQ(rig.state.speedPermille, 200);
  // A further step at the floor leaves 200 in place rather than going lower.
  rig.transport.stepSpeed(1);
  EXPECT_EQ(rig.state.speedPermille, 200);
  EXPECT_EQ(rig.engine.speed, 200);
  EXPECT_EQ(rig.state.osdText, QStringLiteral("PlayBack Speed: 0.2 X"));

  rig.transport.stepSpeed(2);
  EXPECT_EQ(rig.state.osdText, QStringLiteral("PlayBack Speed: 1.0 X"));
  // Fifteen faster steps from 1.0X must saturate at the 2000 ceiling.
  for (int i = 0; i < 15; ++i) rig.transport.stepSpeed(3);
  EXPECT_EQ(rig.state.speedPermille, 2000);
  EXPECT_EQ(rig.transport.menus().speedPermille, 2000);
  EXPECT_EQ(rig.state.osdText, QStringLiteral("PlayBack Speed: 2.0 X"));

  // setSpeed writes the value directly, without stepping, and it reaches both the engine and the
  // menu.
  rig.transport.setSpeed(700);
  EXPECT_EQ(rig.engine.speed, 700);
  EXPECT_EQ(rig.transport.menus().speedPermille, 700);
}

// As traced by the cases, 10 adds ten each time it is typed, and a digit replaces the previous
// digit. So 10,3 gives 13, 10,10 gives 20, 1,2 gives 2 and 10,0,4 gives 14. Typing only 0 arms no
// commit timer and sends nothing.
TEST(TransportTest, NumberKeysCommitTheTypedNumber) {
  const struct {
    std::vector<int> keys;
    int committed;  // 0: nothing to commit
  } cases[] = {
      {{10, 3}, 13}, {{10, 10}, 20}, {{1, 2}, 2}, {{0}, 0}, {{10, 0, 4}, 14}, {{7}, 7},
  };
  for (const auto& c : cases) {
    TransportRig rig;
    rig.state.sourceKind = SourceKind::DvdDisc;
    rig.engine.hasNavigator = true;
    for (int k : c.keys) rig.transport.typeNumber(k);
    // The jump happens only on commit, so the test checks that the CommitNumber timer was armed
    // and then calls commitNumber directly.
    const bool timerStarted = std::count(rig.timers.started.begin(), rig.timers.started.end(),
                                         TimerEntry::CommitNumber) > 0;
    EXPECT_EQ(timerStarted, c.committed != 0);
    if (timerStarted) rig.transport.commitNumber();
    EXPECT_EQ(rig.engine.nav.calls, c.committed
                                        ? QStringList{QStringLiteral("chapter %1").arg(c.committed)}
                                        : QStringList{});
  }
}

// Committing clears the typed number, so a 3 typed after a committed 10 jumps to chapter 3, not
// 13.
TEST(TransportTest, ACommittedNumberDoesNotCarryIntoTheNext) {
  TransportRig rig;
  rig.state.sourceKind = SourceKind::DvdDisc;
  rig.engine.hasNavigator = true;
  rig.transport.typeNumber(10);
  rig.transport.commitNumber();
  rig.transport.typeNumber(3);
  rig.transport.commitNumber();
  EXPECT_EQ(rig.engine.nav.calls,
            (QStringList{QStringLiteral("chapter 10"), QStringLiteral("chapter 3")}));
}

// For Video CD tracks and playlist entries with a count of 3, a typed 4 is dropped without
// touching the engine. A typed 3 stops and clears the engine and restarts playback on that item.
TEST(TransportTest, NumberBeyondTheTrackOrEntryCountIsDropped) {
  for (SourceKind kind : {SourceKind::VideoCd, SourceKind::PlaylistItem}) {
    TransportRig rig;
    rig.state.sourceKind = kind;
    rig.state.playState = PlayState::Playing;
    rig.host.tracks = rig.host.entries = 3;
    // Committing 4 against a count of 3 must leave both the engine log and the play state alone.
    rig.transport.typeNumber(4);
    rig.transport.commitNumber();
    EXPECT_TRUE(rig.engine.calls.isEmpty());
    EXPECT_EQ(rig.state.playState, PlayState::Playing);

    rig.transport.typeNumber(3);
    rig.transport.commitNumber();
    EXPECT_EQ(rig.engine.calls, QStringList{QStringLiteral("stopAndClear")});
    EXPECT_EQ(rig.state.playState, PlayState::Playing);  // restarted
    if (kind == SourceKind::VideoCd) {
      // Track indices are zero-based, so track 3 is index 2, while playlist indices are one-based
      // and entry 3 stays 3.
      EXPECT_EQ(rig.state.trackIndex, 2);
      EXPECT_TRUE(rig.host.calls.contains(QStringLiteral("track node 2")));
    } else {
      EXPECT_EQ(rig.state.playlistIndex, 3);
      EXPECT_TRUE(rig.host.calls.contains(QStringLiteral("entry node 3")));
    }
  }
}

// seekTargetNs scales a target in seconds by the graph duration over the reported whole-second
// duration, rounds half to even, and clamps the result between 0 and the graph duration. Without a
// graph duration, or with a reported duration of 0, it returns the plain seconds in nanoseconds.
TEST(TransportTest, SeekTargetsScaleWholeSecondsToTheGraphDuration) {
  // Nanoseconds per second, the unit in which graph durations and seek targets are expressed.
  const std::int64_t s = 1'000'000'000;
  const struct {
    std::int64_t seconds;
    std::optional<std::int64_t> graph;
    std::int64_t duration;
    std::int64_t expected;
  } cases[] = {
      {30, 60 * s + s / 2, 60, 30 * s + s / 4},  // 60.5 s reported as 60
      {1, 3, 2, 2},                              // 1.5 rounds to even 2
      {1, 5, 2, 2},                              // 2.5 rounds to even 2
      {3, 5, 2, 5},                              // 7.5 rounds to 8, kept at the end
      {-2, 100 * s, 100, 0},                     // before the start
      {12, std::nullopt, 0, 12 * s},             // no duration: stream time
      {12, 100 * s, 0, 12 * s},                  // clocked stream still at 0
  };
  // The seconds value is printed on failure so the failing row can be told apart.
  for (const auto& c : cases)
    EXPECT_EQ(seekTargetNs(c.seconds, c.graph, c.duration), c.expected) << c.seconds;
}

// Relative seeks start from the stored position, so 40 minus 30 gives 10 seconds. Marks 1, 2 and 3
// land at 1, 50 and 90 seconds of this 100-second file, and every target reaches the engine in
// nanoseconds.
TEST(TransportTest, SeekCommandsAimAtTheirTargets) {
  const std::int64_t s = 1'000'000'000;
  TransportRig rig;
  rig.state.sourceKind = SourceKind::MediaFile;
  rig.state.position = 40;
  rig.state.duration = 100;
  rig.engine.duration = 100 * s;
  rig.transport.seekBy(-30);
  rig.transport.jumpToMark(1);
  rig.transport.jumpToMark(2);
  rig.transport.jumpToMark(3);
  rig.transport.seekTo(75);
  EXPECT_EQ(rig.engine.seeks, (std::vector<std::int64_t>{10 * s, 1 * s, 50 * s, 90 * s, 75 * s}));
  EXPECT_EQ(rig.state.position, 40);  // the main tick reads the new position

  TransportRig dvd;
  dvd.state.sourceKind = SourceKind::DvdDisc;
  dvd.engine.hasNavigator = true;
  dvd.state.position = 3;
  // On a DVD each seek goes to the navigator as an h:m:s time and never to the engine. Here 3
  // minus 5 is clamped to 0, seekTo(3723) becomes 1:2:3, and only the absolute seek adds flush.
  dvd.transport.seekBy(-5);
  dvd.transport.seekTo(3723);
  EXPECT_EQ(dvd.engine.nav.calls,
            (QStringList{QStringLiteral("at 0:0:0.1"), QStringLiteral("at 1:2:3.1 flush")}));
  EXPECT_TRUE(dvd.engine.seeks.empty());
}

// goToTimeTarget adds hours, minutes and seconds into whole seconds and rejects totals above the
// duration. 0:1:40 is 100 and exactly fits a duration of 100, while 0:1:41 is refused.
TEST(TransportTest, GoToTimeAcceptsUpToTheDuration) {
  EXPECT_EQ(goToTimeTarget(0, 0, 0, 100), 0);
  EXPECT_EQ(goToTimeTarget(0, 1, 40, 100), 100);
  EXPECT_EQ(goToTimeTarget(0, 1, 41, 100), std::nullopt);
  // 9:59:59 is 35999 seconds, which fits within 40000.
  EXPECT_EQ(goToTimeTarget(9, 59, 59, 40000), 35999);
}

// Stop from a paused state only arms DeferredStop, even when called twice. finishStop then issues
// run and stopAndClear to the engine and resets position, duration, indices and picture width. It
// sets the source back to None only for disc kinds.
TEST(TransportTest, StopDefersOneTeardownAndForgetsOnlyDiscKinds) {
  // Covers every kind whose enum value lies between DvdDisc and PlaylistItem, so the kinds tested
  // follow the enum's order.
  for (int k = int(SourceKind::DvdDisc); k <= int(SourceKind::PlaylistItem); ++k) {
    const SourceKind kind = SourceKind(k);
    TransportRig rig;
    rig.state.sourceKind = kind;
    rig.state.playState = PlayState::Paused;
    rig.state.position = 12;
    rig.state.duration = 50;
    rig.state.trackIndex = 2;
    rig.state.playlistIndex = 4;
    rig.state.inMainTitle = true;
    rig.state.videoWidth = 720;
    rig.transport.stop();
    // A second stop before the timer fires arms the timer again but must not tear anything down.
    rig.transport.stop();
    EXPECT_TRUE(rig.engine.calls.isEmpty()) << "nothing is torn down before the timer fires";
    EXPECT_EQ(
        std::count(rig.timers.started.begin(), rig.timers.started.end(), TimerEntry::DeferredStop),
        2);
    rig.transport.finishStop();
    EXPECT_EQ(rig.engine.calls,
              (QStringList{QStringLiteral("run"), QStringLiteral("stopAndClear")}));
    EXPECT_EQ(rig.state.playState, PlayState::Stopped);
    EXPECT_EQ(rig.state.position, 0);
    EXPECT_EQ(rig.state.duration, 0);
    EXPECT_EQ(rig.state.trackIndex, 0);
    // Unlike the track index, the playlist index resets to 1 rather than 0.
    EXPECT_EQ(rig.state.playlistIndex, 1);
    EXPECT_EQ(rig.state.videoWidth, 0);
    EXPECT_FALSE(rig.state.inMainTitle);
    const bool disc = kind == SourceKind::DvdDisc || kind == SourceKind::SuperVideoCd ||
                      kind == SourceKind::VideoCd || kind == SourceKind::AudioCd;
    EXPECT_EQ(rig.state.sourceKind, disc ? SourceKind::None : kind) << int(kind);
  }
  // A fresh rig, left stopped, arms no timer on stop.
  TransportRig stopped;
  stopped.transport.stop();
  EXPECT_TRUE(stopped.timers.started.empty());
}

// One end-of-stream row. The index is one-based for playlist entries and zero-based for tracks, as
// the next and last rows show, and stopsThroughTimer says whether the stream stops through
// StopWithMessage rather than restarting.
struct EndCase {
  const char* name;
  SourceKind kind;
  bool repeat;
  int index;  // TrackIndex or PlaylistIndex
  int count;
  const char* hostCalls;  // after refresh calls are removed
  int indexAfter;
  bool stopsThroughTimer;
};

// With repeat on, a file is reopened and an entry or track is restarted. Without repeat, the index
// advances when a next item exists. A file, or the last item, stops through the StopWithMessage
// timer and leaves its index unchanged.
TEST(TransportTest, EndOfStreamRepeatsAdvancesOrStops) {
  const EndCase cases[] = {
      {"file, repeat", SourceKind::MediaFile, true, 0, 0, "open", 0, false},
      {"file, no repeat", SourceKind::MediaFile, false, 0, 0, "", 0, true},
      {"entry, repeat", SourceKind::PlaylistItem, true, 2, 3, "startPlay", 2, false},
      {"entry, next", SourceKind::PlaylistItem, false, 2, 3, "startPlay,entry node 3", 3, false},
      {"entry, last", SourceKind::PlaylistItem, false, 3, 3, "", 3, true},
      {"track, repeat", SourceKind::VideoCd, true, 1, 3, "startPlay", 1, false},
      {"track, next", SourceKind::AudioCd, false, 1, 3, "startPlay,track node 2", 2, false},
      {"track, last", SourceKind::SuperVideoCd, false, 2, 3, "", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransportRig rig;
    rig.state.sourceKind = c.kind;
    rig.state.playState = PlayState::Playing;
    rig.state.position = 30;
    rig.state.duration = 30;
    (c.kind == SourceKind::PlaylistItem ? rig.state.playlistIndex : rig.state.trackIndex) = c.index;
    rig.host.tracks = rig.host.entries = c.count;
    rig.transport.onStreamEnd(c.repeat);
    // Refresh calls are removed so the expected strings hold only the calls that decide the
    // outcome.
    rig.host.calls.removeAll(QStringLiteral("refresh"));
    EXPECT_EQ(rig.host.calls.join(QLatin1Char(',')), QString::fromLatin1(c.hostCalls));
    EXPECT_EQ(c.kind == SourceKind::PlaylistItem ? rig.state.playlistIndex : rig.state.trackIndex,
              c.indexAfter);
    const bool stopTimer = std::count(rig.timers.started.begin(), rig.timers.started.end(),
                                      TimerEntry::StopWithMessage) > 0;
    EXPECT_EQ(stopTimer, c.stopsThroughTimer);
    // Every restart or advance clears the engine once and rewinds the position from 30 to 0.
    if (!c.stopsThroughTimer) {
      EXPECT_EQ(rig.engine.calls, QStringList{QStringLiteral("stopAndClear")});
      EXPECT_EQ(rig.state.position, 0);
    } else {
      // Running the stop-with-message step posts nothing through the host and then arms
      // DeferredStop.
      rig.transport.stopWithMessage();
      EXPECT_FALSE(rig.host.calls.join(' ').contains(QStringLiteral("message")));
      EXPECT_EQ(rig.timers.started.back(), TimerEntry::DeferredStop);
    }
  }
}

// Checks fixed lookup tables: the captions of the 8X item, the rate-to-tag lookup, speed items on
// whole tenths, and which extensions count as clocked.
TEST(TransportTest, TablesKeepTheirFixedTexts) {
  // The captions are fixed texts the menus show; only the backward "8 X" has five blanks.
  int eight = 0;
  for (const auto& item : fastScanItems()) {
    if (item.tag == 80) {
      eight = 1;
      EXPECT_EQ(fastScanCaption(item, ScanDirection::Backward), QStringLiteral("    8 X     "));
      EXPECT_EQ(fastScanCaption(item, ScanDirection::Forward), QStringLiteral("    8 X    "));
    }
  }
  EXPECT_EQ(eight, 1);
  EXPECT_EQ(fastScanTagForRate(0.2), 2);
  // 0.25 matches no item, so the lookup gives 0.
  EXPECT_EQ(fastScanTagForRate(0.25), 0);
  // Every speed item must be a whole multiple of 100 thousandths.
  for (const auto& item : speedItems()) EXPECT_EQ(item.permille % 100, 0) << item.name;
  // The extension check is case-sensitive, so the upper-case ".MKA" matches but ".mka" does not.
  EXPECT_TRUE(isClockedExtension(u".MKA"));
  EXPECT_FALSE(isClockedExtension(u".mka"));
  EXPECT_FALSE(isClockedExtension(u".MP4"));
}

}  // namespace
}  // namespace kv::playback::test
