#pragma once
// Conversions between the 90 kHz clock of DVD navigation data, GStreamer time and time codes.

#include "DvdTypes.h"

#include <cstdint>

namespace kv::dvd {

inline constexpr std::int64_t kTicksPerSecond = 90000;

// Time code of a title-relative time; frames counted at the title's frame rate.
TimeCode timeCodeFromTicks(std::int64_t ticks, int framesPerSecond);
// 90 kHz ticks of a time code; frames beyond the frame rate are clamped to its last frame.
std::int64_t ticksFromTimeCode(const TimeCode& time, int framesPerSecond);
// Whole seconds of a time code, as the player counts them.
inline std::int64_t wholeSeconds(const TimeCode& t) {
  return std::int64_t(t.hours) * 3600 + t.minutes * 60 + t.seconds;
}
inline std::uint64_t ticksToNanoseconds(std::int64_t ticks) {
  return static_cast<std::uint64_t>(ticks) * 100000u / 9u;
}

// Running time of a stream time inside a segment that opens at `segmentStart` and plays at
// `rate` (> 0) from running time `segmentBase`: the sinks' arithmetic, so events stamped with it
// meet the picture they belong to at any speed. Stream times before the start map to the base.
std::uint64_t runningTimeAt(std::uint64_t segmentBase, std::uint64_t segmentStart,
                            std::uint64_t streamNs, double rate);

// Folds the 16 bytes of libdvdread's disc identifier (an MD5 digest of the disc's IFO files) into
// 64 bits: the two 8-byte halves, each read big-endian, XORed together.
std::uint64_t foldDiscId(const unsigned char digest[16]);

}  // namespace kv::dvd
