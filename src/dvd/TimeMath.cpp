#include "TimeMath.h"

#include <algorithm>

namespace kv::dvd {

TimeCode timeCodeFromTicks(std::int64_t ticks, int framesPerSecond) {
  if (ticks < 0) ticks = 0;
  if (framesPerSecond <= 0) framesPerSecond = 25;
  const std::int64_t seconds = ticks / kTicksPerSecond;
  const std::int64_t rest = ticks % kTicksPerSecond;
  TimeCode t;
  t.hours = static_cast<int>(std::min<std::int64_t>(seconds / 3600, 255));
  t.minutes = static_cast<int>(seconds / 60 % 60);
  t.seconds = static_cast<int>(seconds % 60);
  t.frames = static_cast<int>(rest * framesPerSecond / kTicksPerSecond);
  return t;
}

std::int64_t ticksFromTimeCode(const TimeCode& t, int framesPerSecond) {
  if (framesPerSecond <= 0) framesPerSecond = 25;
  const int frames = std::clamp(t.frames, 0, framesPerSecond - 1);
  return wholeSeconds(t) * kTicksPerSecond +
         std::int64_t(frames) * kTicksPerSecond / framesPerSecond;
}

std::uint64_t runningTimeAt(std::uint64_t segmentBase, std::uint64_t segmentStart,
                            std::uint64_t streamNs, double rate) {
  if (streamNs <= segmentStart) return segmentBase;
  const std::uint64_t span = streamNs - segmentStart;
  if (!(rate > 0) || rate == 1.0) return segmentBase + span;
  return segmentBase + static_cast<std::uint64_t>(static_cast<double>(span) / rate + 0.5);
}

std::uint64_t foldDiscId(const unsigned char digest[16]) {
  std::uint64_t high = 0, low = 0;
  for (int i = 0; i < 8; ++i) {
    high = high << 8 | digest[i];
    low = low << 8 | digest[8 + i];
  }
  return high ^ low;
}

}  // namespace kv::dvd
