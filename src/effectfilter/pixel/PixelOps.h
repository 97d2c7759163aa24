#pragma once
// Per-pixel arithmetic of the effect filter: overlay blend, RGB to paired YUVA, alpha
// operations and the YUY2 to RGB conversion of snapshots. Plain byte buffers, no allocation.
//
// Paired YUVA: one 4-byte unit per pixel; a pair of units is Y0, U, 0, A0, Y1, V, 0, A1
// (U from the left pixel, V from the right one), so that the first two bytes of each unit line
// up with the pixel's two bytes in a YUY2 row.

#include <cstddef>
#include <cstdint>

namespace kv::efl {

// Blends `pixels` (rounded down to even) pixels of paired YUVA `src` into the YUY2 `dst`:
// each destination byte becomes ((256 - a) * f + a * i) >> 8, a being the unit's alpha.
void blendRow(const std::uint8_t* src, std::uint8_t* dst, int pixels);
// The byte-at-a-time form of blendRow; the reference the fast one is checked against.
void blendRowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels);

// Converts a row of B, G, R, A pixels in place to paired YUVA. An odd last pixel is untouched.
void convertRowToPairedYuva(std::uint8_t* row, int pixels);

// Sets the alpha byte of every unit of a `units`-long row.
void setRowAlpha(std::uint8_t* row, int units, std::uint8_t alpha);

// One mask byte scaled to an alpha: trunc(m * (scale * (1/255))) clamped to 0..255, in
// double precision and in this order (so 255 at scale 33 gives 32).
std::uint8_t maskAlpha(std::uint8_t m, int scale);

// Converts `pixels` pixels of a YUY2 row (pairs only; an odd last pixel is not written) to
// B, G, R, 0 units.
void convertYuy2RowToRgb(const std::uint8_t* src, std::uint8_t* dst, int pixels);

}  // namespace kv::efl
