#pragma once
// The two one-second timers beside the list: the position clock that counts Position for
// streams without a usable position, and the duration poller that reads the graph's length.

#include "playback/PlaybackEngine.h"
#include "playback/PlayerState.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace kv::status {

class PositionClock : public QObject {
  Q_OBJECT
 public:
  PositionClock(playback::PlayerStateMachine& state, playback::PlaybackEngine& engine,
                QObject* parent = nullptr);
  // Enabling an enabled clock keeps its phase (the main tick asks ten times a second).
  void setEnabled(bool enabled);
  bool isEnabled() const { return timer_.isActive(); }
  void tick();

 private:
  const playback::PlayerState& s_;
  playback::PlayerFields& f_;
  playback::PlaybackEngine& engine_;
  QTimer timer_;
};

class DurationPoller : public QObject {
  Q_OBJECT
 public:
  explicit DurationPoller(playback::PlaybackEngine& engine, QObject* parent = nullptr);
  // Whole seconds (truncated) of the last reading while the graph ran.
  std::int64_t maxSeconds() const { return max_; }
  std::int64_t valueSeconds() const { return value_; }
  void poll();
  // A new source: forget the old length.
  void reset() { max_ = value_ = 0; }

 private:
  playback::PlaybackEngine& engine_;
  QTimer timer_;
  std::int64_t max_ = 0;
  std::int64_t value_ = 0;
};

}  // namespace kv::status
