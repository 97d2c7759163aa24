#pragma once
// Whole-frame work of the effect filter: the geometry of the output, the row copy with
// optional vertical flip, the black frame, and compositing the overlay list into a frame.
// Every operation is told the size of each buffer and never touches a byte outside it.

#include <cstddef>
#include <cstdint>

namespace kv::efl {

class OverlayList;

// The part of a BITMAPINFOHEADER the filter uses.
struct PictureHeader {
  int width = 0;   // for the output: the row length in pixels (the stride)
  int height = 0;  // signed
  int bitCount = 0;
  std::uint32_t sizeImage = 0;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct OutputGeometry {
  std::size_t stride = 0;  // bytes from one output row to the next
  std::size_t rows = 0;
  std::size_t rowBytes = 0;  // bytes copied per row
  std::size_t length() const { return rows * rowBytes; }
};

// stride = (bitCount / 8) * width; rows = |bottom - top| when bottom != 0, else |height|;
// row bytes = (right - left) * (bitCount / 8) when right != 0, else the stride.
OutputGeometry outputGeometry(const PictureHeader& header, const Rect& target);

// Copies geometry.rows rows of geometry.rowBytes bytes from `in` (rows `inStride` apart) to
// `out`, bottom to top when `flip` is set. Rows or parts of rows beyond either buffer are not
// copied. Returns the actual output length, rows * row bytes.
std::size_t copyFrame(const std::uint8_t* in, std::size_t inSize, std::size_t inStride,
                      std::uint8_t* out, std::size_t outSize, const OutputGeometry& geometry,
                      bool flip);

// Black in YUY2: the bytes 0x10, 0x80, 0x10, 0x80 repeated over the whole buffer.
void fillBlack(std::uint8_t* out, std::size_t size);

// Blends the visible items of `list` in list order (higher z-order on top) into the YUY2 frame
// at their positions, clipped to the frame. With `flip` the items are written mirrored so that
// they come out upright after a flipped copy. The caller holds the list's lock; this takes
// each item's lock while blending it.
void compositeOverlays(std::uint8_t* frame, std::size_t frameSize, std::size_t stride, int height,
                       bool flip, OverlayList& list);

// True when compositing would touch the frame at all (some item is visible and a format set).
bool hasVisibleOverlays(const OverlayList& list);

}  // namespace kv::efl
