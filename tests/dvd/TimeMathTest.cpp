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
    for (const Case &c : cases) {
        EXPECT_EQ(timeCodeFromTicks(c.ticks, c.fps), c.tc) << c.ticks;
        if (c.ticks >= 0) EXPECT_LE(std::abs(ticksFromTimeCode(c.tc, c.fps) - c.ticks), 90000 / c.fps);
    }
    // Frames past the frame rate are clamped to its last frame.
    EXPECT_EQ(ticksFromTimeCode({0, 0, 1, 99}, 25), 90000 + 24 * 3600);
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
