#include "playback/ProgressWatch.h"

namespace kv::playback {

void ProgressWatch::restart() {
  still_ = 0;
  reported_ = false;
  haveLast_ = false;
}

bool ProgressWatch::sample(bool playing, std::optional<std::int64_t> positionNs, int framesShown) {
  if (!playing) {
    // Paused on purpose: standing still is no fault, and the time paused does not count.
    haveLast_ = false;
    still_ = 0;
    return false;
  }
  const bool moved = !haveLast_ || positionNs != lastPosition_ || framesShown != lastFrames_;
  haveLast_ = true;
  lastPosition_ = positionNs;
  lastFrames_ = framesShown;
  still_ = moved ? 0 : still_ + 1;
  if (still_ < limit_ || reported_) return false;
  reported_ = true;
  return true;
}

bool endsEarly(std::int64_t positionNs, std::int64_t durationNs) {
  constexpr std::int64_t kSlackNs = 2'000'000'000;
  if (positionNs < 0 || durationNs <= 0) return false;
  const std::int64_t missing = durationNs - positionNs;
  return missing > kSlackNs && missing > durationNs / 10;
}

}  // namespace kv::playback
