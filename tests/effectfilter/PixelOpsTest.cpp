// Byte-exact checks of the per-pixel arithmetic.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "TestPictures.h"
#include "pixel/PixelOps.h"

namespace kv::efl {
namespace {

using test::blended;

// blendRow reads each four-byte source unit as luma at byte 0, chroma at byte 1 and weight at byte
// 3, and writes two bytes per pixel. Expected values follow test::blended: 100 under 200 at weight
// 128 gives (128*100 + 128*200) >> 8 = 150.
TEST(BlendRow, WeightsFollowEachUnitsAlpha) {
  struct Case {
    int frame, overlay, weight, expected;
  };
  // Weight 255 does not fully replace the frame byte: 0 under 255 gives (1*0 + 255*255) >> 8 =
  // 254. 255 under 255 gives 255*256 >> 8 = 255, and weight 0 keeps the frame byte.
  const Case cases[] = {
      {100, 200, 128, 150}, {0, 255, 255, 254},   {255, 0, 255, 0},
      {77, 200, 0, 77},     {255, 255, 255, 255}, {0, 0, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " over " << c.overlay << " at " << c.weight);
    // Left unit carries the case's weight, right unit weight 0: Y0 and U blend, Y1 and V stay.
    const std::uint8_t src[8] = {
        std::uint8_t(c.overlay), std::uint8_t(c.overlay), 0, std::uint8_t(c.weight), 99, 99, 0, 0};
    std::uint8_t dst[4] = {std::uint8_t(c.frame), std::uint8_t(c.frame), 33, 44};
    blendRow(src, dst, 2);
    EXPECT_EQ(dst[0], c.expected);
    EXPECT_EQ(dst[1], c.expected);
    EXPECT_EQ(dst[2], 33);
    EXPECT_EQ(dst[3], 44);
    // And the other way round: the right unit's alpha weighs Y1 and V.
    const std::uint8_t src2[8] = {
        99, 99, 0, 0, std::uint8_t(c.overlay), std::uint8_t(c.overlay), 0, std::uint8_t(c.weight)};
    std::uint8_t dst2[4] = {33, 44, std::uint8_t(c.frame), std::uint8_t(c.frame)};
    // The mirrored layout catches a blend that takes both pairs' weight from one unit: the left
    // unit has weight 0, so the first two frame bytes must stay 33 and 44.
    blendRow(src2, dst2, 2);
    EXPECT_EQ(dst2[0], 33);
    EXPECT_EQ(dst2[1], 44);
    EXPECT_EQ(dst2[2], c.expected);
    EXPECT_EQ(dst2[3], c.expected);
  }
}

// A fixed seed keeps the random bytes repeatable. The lengths mix even and odd counts, including
// some just past 8, 16 and 32.
TEST(BlendRow, EveryLengthMatchesTheFormulaAndStopsAtTheLastPair) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int pixels : {2, 3, 6, 8, 9, 10, 16, 17, 18, 30, 34, 63}) {
    SCOPED_TRACE(pixels);
    std::vector<std::uint8_t> src(4 * pixels);
    // dst has eight spare bytes past 2*pixels, so any write beyond the row shows in the final
    // loop.
    std::vector<std::uint8_t> dst(2 * pixels + 8);
    for (auto& b : src) b = std::uint8_t(byte(rng));
    for (auto& b : dst) b = std::uint8_t(byte(rng));
    const std::vector<std::uint8_t> before = dst;
    blendRow(src.data(), dst.data(), pixels);
    // Only whole pairs are blended. For example, 9 pixels give n = 8, so dst bytes 16 to 25 must
    // keep their old values.
    const int n = pixels & ~1;
    for (int p = 0; p < n; ++p) {
      const std::uint8_t* unit = &src[4 * p];
      ASSERT_EQ(dst[2 * p], blended(before[2 * p], unit[0], unit[3])) << "luma of pixel " << p;
      ASSERT_EQ(dst[2 * p + 1], blended(before[2 * p + 1], unit[1], unit[3]))
          << "chroma of pixel " << p;
    }
    for (std::size_t i = 2 * n; i < dst.size(); ++i) ASSERT_EQ(dst[i], before[i]) << i;
  }
}

// convertRowToPairedYuva rewrites BGRA in place. Each pair becomes luma, U, 0, alpha in the left
// slot and luma, V, 0, alpha in the right slot, so one pair carries both chroma samples.
TEST(PairedYuva, ConvertsPairsOfBgraPixels) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 8> bgra;  // B, G, R, A of the left pixel, then of the right one
    std::array<std::uint8_t, 8> expected;
  };
  // Input alpha 0 comes out as 255, while the left pixel's 77 goes to both slots and the right's
  // 200 is dropped. The last case takes U from the left pixel and V from the right one.
  const Case cases[] = {
      {"white", {255, 255, 255, 0, 255, 255, 255, 0}, {254, 128, 0, 255, 254, 128, 0, 255}},
      {"black", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 128, 0, 255, 0, 128, 0, 255}},
      {"red", {0, 0, 255, 0, 0, 0, 255, 0}, {76, 90, 0, 255, 76, 239, 0, 255}},
      {"blue", {255, 0, 0, 0, 255, 0, 0, 0}, {29, 239, 0, 255, 29, 109, 0, 255}},
      {"green", {0, 255, 0, 0, 0, 255, 0, 0}, {149, 53, 0, 255, 149, 34, 0, 255}},
      {"left alpha kept, right ignored",
       {0, 0, 0, 77, 0, 0, 0, 200},
       {0, 128, 0, 77, 0, 128, 0, 77}},
      {"U from left, V from right",
       {255, 0, 0, 0, 0, 0, 255, 0},
       {29, 239, 0, 255, 76, 239, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::uint8_t, 8> row = c.bgra;
    convertRowToPairedYuva(row.data(), 2);
    EXPECT_EQ(row, c.expected);
  }
}

// With three pixels only the first pair is converted, and the trailing bytes 1, 2, 3, 4 survive.
TEST(PairedYuva, OddLastPixelIsLeftAlone) {
  std::array<std::uint8_t, 12> row = {255, 255, 255, 0, 255, 255, 255, 0, 1, 2, 3, 4};
  convertRowToPairedYuva(row.data(), 3);
  const std::array<std::uint8_t, 12> expected = {254, 128, 0, 255, 254, 128, 0, 255, 1, 2, 3, 4};
  EXPECT_EQ(row, expected);
}

TEST(Yuy2ToRgb, KnownColours) {
  struct Case {
    std::array<std::uint8_t, 4> yuy2;
    std::array<std::uint8_t, 8> expected;  // B, G, R, 0 twice
  };
  // Luma 16 maps to 0 and 235 to 255, so the cases assume narrow-range input. The last case drives
  // channels past both ends and expects clamped bytes.
  const Case cases[] = {
      {{16, 128, 16, 128}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{235, 128, 235, 128}, {255, 255, 255, 0, 255, 255, 255, 0}},
      {{81, 90, 81, 240}, {0, 0, 255, 0, 0, 0, 255, 0}},
      {{128, 128, 128, 128}, {130, 130, 130, 0, 130, 130, 130, 0}},
      {{16, 128, 235, 128}, {0, 0, 0, 0, 255, 255, 255, 0}},  // each pixel its own luma
      {{0, 255, 255, 0}, {237, 36, 0, 0, 255, 255, 74, 0}},   // clamps both ways
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 8> out{};
    // Filling with 0xAA means the fourth byte of each output pixel reads 0 only if the conversion
    // writes it.
    out.fill(0xAA);
    convertYuy2RowToRgb(c.yuy2.data(), out.data(), 2);
    EXPECT_EQ(out, c.expected) << int(c.yuy2[0]) << "," << int(c.yuy2[1]) << "," << int(c.yuy2[2])
                               << "," << int(c.yuy2[3]);
  }
}

// Results stay within a byte: scale 600 gives 255 and -5 gives 0. Mask 255 at scale 33 must give
// 32, not the 33 that integer mask*scale/255 would yield, so the test pins the exact rounding.
TEST(MaskAlpha, DoublePrecisionInTheFixedOrder) {
  struct Case {
    int mask, scale, expected;
  };
  const Case cases[] = {
      {0, 255, 0}, {128, 255, 128}, {255, 255, 255}, {255, 33, 32},
      {255, 0, 0}, {255, 600, 255}, {200, -5, 0},    {1, 255, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(maskAlpha(std::uint8_t(c.mask), c.scale), c.expected)
        << "mask " << c.mask << " scale " << c.scale;
}

}  // namespace
}  // namespace kv::efl
