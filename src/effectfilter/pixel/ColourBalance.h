#pragma once
// Brightness, contrast, saturation and hue applied to YUY2 rows in place, with the meaning and
// ranges of GStreamer's videobalance (whose values the player's colour controls are mapped to):
//   Y' = 16 + (Y - 16) * contrast + brightness * 255
//   U' = 128 + saturation * ( cos(pi hue) (U - 128) + sin(pi hue) (V - 128))
//   V' = 128 + saturation * (-sin(pi hue) (U - 128) + cos(pi hue) (V - 128))
// clamped to 0 .. 255. Fixed point and no tables, so the compiler turns a row into vector code:
// one pass over the picture the converter has just written, instead of a copy and two table
// lookups a pixel.

#include <cstddef>
#include <cstdint>

namespace kv::efl {

struct ColourBalance {
  double brightness = 0;  // -1 .. 1
  double contrast = 1;    // 0 .. 2
  double saturation = 1;  // 0 .. 2
  double hue = 0;         // -1 .. 1
  bool isNeutral() const;
};

class ColourBalancePixels {
 public:
  explicit ColourBalancePixels(const ColourBalance& balance);
  // Adjusts `pixels` pixels (rounded down to even) of a YUY2 row.
  void applyToYuy2Row(std::uint8_t* row, int pixels) const;

 private:
  std::int32_t yScale_, yOffset_;  // Q10
  std::int32_t uvCos_, uvSin_;     // Q10, saturation included
};

}  // namespace kv::efl
