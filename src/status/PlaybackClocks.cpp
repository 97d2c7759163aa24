#include "status/PlaybackClocks.h"

namespace kv::status {

using namespace kv::playback;

PositionClock::PositionClock(PlayerStateMachine& state, PlaybackEngine& engine, QObject* parent)
    : QObject(parent), s_(state.state()), f_(state.fields()), engine_(engine) {
  setObjectName(QStringLiteral("tmrRegTimer"));
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &PositionClock::tick);
}

void PositionClock::setEnabled(bool enabled) {
  if (enabled && !timer_.isActive())
    timer_.start();
  else if (!enabled)
    timer_.stop();
}

void PositionClock::tick() {
  // Turns itself off on its first tick after playback stops or pauses, and that tick does not
  // count: a paused stream has not moved on.
  const bool playing = engine_.graphActive() && s_.playState == PlayState::Playing;
  setEnabled(playing);
  if (playing) ++f_.position;
}

DurationPoller::DurationPoller(PlaybackEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine) {
  setObjectName(QStringLiteral("DSTrackBar1"));
  connect(&timer_, &QTimer::timeout, this, &DurationPoller::poll);
  timer_.start(1000);
}

void DurationPoller::poll() {
  // A graph that is gone takes its length with it; the next source starts from 0.
  if (!engine_.graphActive()) {
    reset();
    return;
  }
  if (!engine_.graphRunning()) return;
  constexpr std::int64_t kNs = 1'000'000'000;
  if (const auto d = engine_.durationNs(); d && *d >= 0) max_ = *d / kNs;
  if (const auto p = engine_.positionNs(); p && *p >= 0) value_ = *p / kNs;
}

}  // namespace kv::status
