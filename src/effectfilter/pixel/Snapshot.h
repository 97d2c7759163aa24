#pragma once
// The snapshot picture: a YUY2 frame converted to 32-bit B, G, R, 0 and painted upright into a
// caller's surface.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kvefl/EffectInterfaces.h"

namespace kv::efl {

// Converts `frame` (width x height YUY2 pixels, rows top to bottom, `stride` bytes apart) into
// a bottom-up 32-bit picture of that size whose bytes start as 0x80 (so an odd last column
// stays mid-grey). Rows beyond `frameSize` stay grey. Empty when width or height is not
// positive or the picture cannot be allocated.
std::vector<std::uint8_t> snapshotPicture(const std::uint8_t* frame, std::size_t frameSize,
                                          std::size_t stride, int width, int height);

// Copies a bottom-up picture of width x height 32-bit pixels upright into `dc` at (0, 0),
// clipped to the surface.
void paintPicture(const std::vector<std::uint8_t>& picture, int width, int height,
                  const kvefl::DeviceContext& dc);

}  // namespace kv::efl
