#pragma once
// A recording engine, timer list and source starter for the transport's state logic. The real
// graph and timer list have their own tests; here only the decisions of the commands are
// checked.

#include "playback/Transport.h"

#include <QStringList>

#include <set>
#include <vector>

namespace kv::playback::test {

struct RecordingNavigator : DvdNavigatorControl {
  QStringList calls;
  void playForwards(double rate) override { calls << QStringLiteral("forwards %1").arg(rate); }
  void playBackwards(double rate) override { calls << QStringLiteral("backwards %1").arg(rate); }
  void playAtTime(const DvdTimeCode& t, DvdCommandFlag flag) override {
    calls << QStringLiteral("at %1:%2:%3.%4%5")
                 .arg(t.hours)
                 .arg(t.minutes)
                 .arg(t.seconds)
                 .arg(t.frames)
                 .arg(flag == DvdCommandFlag::Flush ? " flush" : "");
  }
  void playChapter(int chapter, DvdCommandFlag) override {
    calls << QStringLiteral("chapter %1").arg(chapter);
  }
};

struct RecordingEngine : PlaybackEngine {
  bool active = true;
  bool running = false;
  bool hasNavigator = false;
  std::optional<std::int64_t> duration;
  QStringList calls;
  std::vector<std::int64_t> seeks;
  int speed = 1000;
  RecordingNavigator nav;

  bool graphActive() const override { return active; }
  bool graphRunning() const override { return running; }
  void run() override { calls << QStringLiteral("run"); }
  void pause() override { calls << QStringLiteral("pause"); }
  void stopAndClear() override { calls << QStringLiteral("stopAndClear"); }
  bool frameStep() override {
    calls << QStringLiteral("step");
    return true;
  }
  std::optional<std::int64_t> durationNs() const override { return duration; }
  std::optional<std::int64_t> positionNs() const override { return std::nullopt; }
  void seekNs(std::int64_t target) override { seeks.push_back(target); }
  void setSpeedPermille(int permille) override { speed = permille; }
  DvdNavigatorControl* navigator() override { return hasNavigator ? &nav : nullptr; }
};

struct RecordingTimers : DeferredTimers {
  std::vector<TimerEntry> started;
  std::set<TimerEntry> enabled;
  void start(TimerEntry e) override {
    started.push_back(e);
    enabled.insert(e);
  }
  void setEnabled(TimerEntry e, bool on) override {
    on ? (void)enabled.insert(e) : (void)enabled.erase(e);
  }
  bool isEnabled(TimerEntry e) const override { return enabled.count(e) != 0; }
};

// Starts sources and records what the transport asked and announced, in order.
struct RecordingHost : SourceStarter {
  PlayerStateMachine* machine = nullptr;
  QStringList calls;
  int tracks = 0;
  int entries = 0;
  bool startSucceeds = true;
  void openAndStartCurrentSource() override {
    calls << QStringLiteral("open");
    started();
  }
  void startCurrentSource() override {
    calls << QStringLiteral("startPlay");
    started();
  }
  int trackCount() const override { return tracks; }
  int playlistCount() const override { return entries; }
  void started() {
    if (machine && startSucceeds) machine->transition(PlayState::Playing);
  }
  // Records the transport's announcements among the calls.
  void listen(Transport& transport) {
    QObject::connect(&transport, &Transport::refreshRequested,
                     [this] { calls << QStringLiteral("refresh"); });
    QObject::connect(&transport, &Transport::messageRequested,
                     [this](int n) { calls << QStringLiteral("message %1").arg(n); });
    QObject::connect(&transport, &Transport::trackSelected,
                     [this](int i) { calls << QStringLiteral("track node %1").arg(i); });
    QObject::connect(&transport, &Transport::playlistEntrySelected,
                     [this](int i) { calls << QStringLiteral("entry node %1").arg(i); });
  }
};

struct TransportRig {
  PlayerState state;
  PlayerStateMachine machine{state};
  RecordingEngine engine;
  RecordingTimers timers;
  RecordingHost host;
  Transport transport{machine, engine, timers, host};
  TransportRig() {
    host.machine = &machine;
    host.listen(transport);
  }
};

}  // namespace kv::playback::test
