#include "TimeMath.h"

#include <gtest/gtest.h>

namespace kv::dvd {
namespace {

TEST(TimeMath, TicksAndTimeCodes) {
  struct Case {
    std::int64_t ticks;
    int fps;
    TimeCode tc;
  };
  const Case cases[] = {
      {0, 25, {0, 0, 0, 0}},
      {90000 * 61 + 45000, 25, {0, 1, 1, 12}},
      {90000LL * 3725 + 3000, 30, {1, 2, 5, 1}},
      {-5, 25, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timeCodeFromTicks(c.ticks, c.fps), c.tc) << c.ticks;
    if (c.ticks >= 0) EXPECT_LE(std::abs(ticksFromTimeCode(c.tc, c.fps) - c.ticks), 90000 / c.fps);
  }
  // Frames past the frame rate are clamped to its last frame.
  EXPECT_EQ(ticksFromTimeCode({0, 0, 1, 99}, 25), 90000 + 24 * 3600);
}

TEST(TimeMath, RunningTimeFollowsTheSegmentRate) {
  struct Case {
    std::uint64_t base, start, stream;
    double rate;
    std::uint64_t running;
  };
  constexpr std::uint64_t s = 1'000'000'000;
  const Case cases[] = {
      {0, 0, 2 * s, 1.0, 2 * s},
      {5 * s, 10 * s, 12 * s, 2.0, 6 * s},  // twice as fast: half the running time
      {5 * s, 10 * s, 12 * s, 0.5, 9 * s},  // half speed: twice
      {5 * s, 10 * s, 11 * s, 0.2, 10 * s},
      {5 * s, 10 * s, 9 * s, 2.0, 5 * s},  // before the segment opens: its base
      {0, 0, 3, 2.0, 2},                   // rounded, not truncated
      {7, 0, 100, 0.0, 107},               // no usable rate: as at normal speed
  };
  for (const Case& c : cases)
    EXPECT_EQ(runningTimeAt(c.base, c.start, c.stream, c.rate), c.running)
        << c.stream << " at " << c.rate;
}

TEST(TimeMath, DiscIdFoldsBothHalves) {
  unsigned char digest[16] = {};
  EXPECT_EQ(foldDiscId(digest), 0u);
  digest[0] = 0x80;
  digest[15] = 0x01;
  EXPECT_EQ(foldDiscId(digest), 0x8000000000000001ull);
  digest[8] = 0x80;
  EXPECT_EQ(foldDiscId(digest), 0x0000000000000001ull);
}

}  // namespace
}  // namespace kv::dvd
