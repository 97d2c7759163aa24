// The timer list and the transport's deferred work on a real Qt event loop.
#include "playback/Transport.h"
#include "settings/SettingKeys.h"
#include "status/StatusController.h"
#include "status/TimerList.h"
#include "support/IdleEngine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace kv::status {
namespace {

using namespace kv::playback;

class TimerListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "timers";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  // Runs the event loop for `ms` milliseconds.
  static void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
};

TEST_F(TimerListTest, OneShotFiresOnceAfterItsIntervalAndIsDisabledBeforeItsHandler) {
  TimerList list;
  QElapsedTimer since;
  std::vector<qint64> fired;
  bool enabledInHandler = true;
  list.setHandler(TimerEntry::DeferredStop, [&] {
    fired.push_back(since.elapsed());
    enabledInHandler = list.isEnabled(TimerEntry::DeferredStop);
  });
  since.start();
  list.start(TimerEntry::DeferredStop);
  spin(900);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_GE(fired[0], 250);
  EXPECT_LE(fired[0], 650);  // late only when the machine is busy
  EXPECT_FALSE(enabledInHandler);
  EXPECT_EQ(list.servicePeriodMs(), 0) << "nothing enabled, nothing serviced";
}

TEST_F(TimerListTest, AHandlerMayStartItsOwnEntryAgain) {
  TimerList list;
  int fired = 0;
  list.setHandler(TimerEntry::ReSeek, [&] {
    if (++fired < 3) list.start(TimerEntry::ReSeek);
  });
  list.start(TimerEntry::ReSeek);
  spin(800);
  EXPECT_EQ(fired, 3);
}

TEST_F(TimerListTest, StartingAgainCountsTheIntervalFromNow) {
  TimerList list;
  QElapsedTimer since;
  qint64 firedAt = -1;
  int count = 0;
  list.setHandler(TimerEntry::CommitNumber, [&] {
    firedAt = since.elapsed();
    ++count;
  });
  since.start();
  list.start(TimerEntry::CommitNumber);
  spin(600);
  list.start(TimerEntry::CommitNumber);  // a second number key
  spin(1500);
  EXPECT_EQ(count, 1);
  EXPECT_GE(firedAt, 600 + 950);
}

TEST_F(TimerListTest, MainTickRequestedAt58MsRunsAboutEvery100Ms) {
  TimerList list;
  int ticks = 0;
  list.setHandler(TimerEntry::MainTick, [&] { ++ticks; });
  list.setEnabled(TimerEntry::MainTick, true);
  EXPECT_EQ(list.servicePeriodMs(), kServiceFloorMs);
  spin(1050);
  EXPECT_GE(ticks, 6);
  EXPECT_LE(ticks, 11);
  list.setEnabled(TimerEntry::MainTick, false);
  const int before = ticks;
  spin(300);
  EXPECT_EQ(ticks, before);
}

// A scripted run sets the stop's delays to nothing: they run at the next turn of the event loop,
// also right after the main tick's service, whose floor keeps the others 100 ms apart.
TEST_F(TimerListTest, AnEntryWithoutDelayRunsAtTheNextTurnOfTheLoop) {
  TimerList list;
  QElapsedTimer since;
  qint64 firedAt = -1;
  list.setHandler(TimerEntry::MainTick, [] {});
  list.setHandler(TimerEntry::StopWithMessage, [&] { firedAt = since.elapsed(); });
  list.setInterval(TimerEntry::StopWithMessage, 0);
  list.setEnabled(TimerEntry::MainTick, true);
  spin(130);  // a service has just run
  since.start();
  list.start(TimerEntry::StopWithMessage);
  spin(60);
  EXPECT_GE(firedAt, 0);
  EXPECT_LT(firedAt, 30);
}

struct Chapters : DvdNavigatorControl {
  std::vector<int> chapters;
  void playForwards(double) override {}
  void playBackwards(double) override {}
  void playAtTime(const DvdTimeCode&, DvdCommandFlag) override {}
  void playChapter(int c, DvdCommandFlag) override { chapters.push_back(c); }
};

struct DvdEngine : kv::test::IdleEngine {
  Chapters nav;
  DvdNavigatorControl* navigator() override { return &nav; }
};

TEST_F(TimerListTest, TransportWorkIsDeferredThroughTheList) {
  kv::settings::write(kv::settings::keys::video::OSDHide, 1);
  PlayerState state;
  PlayerStateMachine machine(state);
  DvdEngine engine;
  kv::test::IdleSources sources;
  TimerList timers;
  Transport transport(machine, engine, timers, sources);
  StatusController status(machine, engine, transport, timers);
  EXPECT_EQ(status.timers().interval(TimerEntry::OsdMessage), 1000);

  state.sourceKind = SourceKind::DvdDisc;
  state.playState = PlayState::Playing;
  QElapsedTimer since;
  since.start();

  // Number keys commit once, a second after the last key.
  transport.typeNumber(10);
  spin(400);
  transport.typeNumber(3);
  spin(800);
  EXPECT_TRUE(engine.nav.chapters.empty());
  spin(800);
  EXPECT_EQ(engine.nav.chapters, std::vector<int>{13});

  // The message stays for "OSDHide" seconds; a second message restarts the timeout.
  transport.postOsdMessage(QStringLiteral("one"));
  spin(600);
  transport.postOsdMessage(QStringLiteral("two"));
  spin(600);
  EXPECT_TRUE(state.osdMessageActive);
  spin(1000);
  EXPECT_FALSE(state.osdMessageActive);

  // Two stops within 300 ms: one teardown, after the delay; a disc is forgotten.
  transport.stop();
  spin(100);
  transport.stop();
  EXPECT_EQ(engine.teardowns, 0);
  spin(900);
  EXPECT_EQ(engine.teardowns, 1);
  EXPECT_EQ(state.playState, PlayState::Stopped);
  EXPECT_EQ(state.sourceKind, SourceKind::None);
}

TEST_F(TimerListTest, PositionClockCountsWhilePlayingOnly) {
  PlayerState state;
  PlayerStateMachine machine(state);
  kv::test::IdleEngine engine;
  state.playState = PlayState::Playing;
  PositionClock clock(machine, engine);
  clock.setEnabled(true);
  spin(2300);
  EXPECT_EQ(state.position, 2);
  state.playState = PlayState::Paused;
  spin(1200);
  EXPECT_FALSE(clock.isEnabled());
  EXPECT_EQ(state.position, 2);
  // Asking again while it runs keeps its phase.
  state.playState = PlayState::Playing;
  clock.setEnabled(true);
  for (int i = 0; i < 12; ++i) {
    spin(100);
    clock.setEnabled(true);
  }
  EXPECT_EQ(state.position, 3);
}

}  // namespace
}  // namespace kv::status
