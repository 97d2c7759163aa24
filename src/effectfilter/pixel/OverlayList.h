#pragma once
// The overlay pictures of the effect filter: a compact, z-ordered list of at most 20 items.
//
// Locking is the caller's business (the filter's overlay lock guards the list; each item's
// own lock guards its picture and fields while the transform or a method uses them).

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kvefl/EffectInterfaces.h"

namespace kv::efl {

// An overlay picture: 4 bytes per pixel, rows stored bottom-up (memory row 0 is the bottom
// image row), stride 4 * width. Holds B, G, R, A until converted, paired YUVA afterwards.
struct OverlayPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  int stride() const { return 4 * width; }
  std::uint8_t* memoryRow(int r) { return bits.data() + static_cast<std::size_t>(r) * stride(); }
  const std::uint8_t* memoryRow(int r) const {
    return bits.data() + static_cast<std::size_t>(r) * stride();
  }
  // Image row j counted from the top.
  const std::uint8_t* imageRow(int j) const { return memoryRow(height - 1 - j); }

  // (Re)creates the picture for width x |height| unless it already has that size. False when
  // the size cannot be held (zero, negative width, too large); the picture is then unchanged.
  bool resize(int newWidth, int newHeight);
  // Copies width x height pixels of `dc` at (0, 0), upright, into the picture. Parts outside
  // the surface are left as they were; a surface without pixels copies nothing.
  void copyFrom(const kvefl::DeviceContext& dc);
  void convertToPairedYuva();
  void setAlpha(std::uint8_t alpha);
  // Per-pixel alpha from an 8-bit mask (rows top to bottom, `pitch` bytes apart).
  void applyAlphaMask(const std::uint8_t* mask, int pitch, int rows, int scale);
};

struct OverlayItem {
  int id = 0;
  int zOrder = 0;
  int visible = 1;
  int x = 0;
  int y = 0;
  OverlayPicture picture;  // width and height of the item are the picture's
  std::mutex lock;
};

class OverlayList {
 public:
  static constexpr int kCapacity = 20;

  // Appends a new item (next id, given z-order, at (0, 0), visible, a cleared picture of
  // width x |height|). Null when the list is full or the picture cannot be made; the id
  // counter may have advanced then, ids stay unique.
  OverlayItem* add(int zOrder, int width, int height);
  OverlayItem* find(int id);
  // Stable bubble sort on z-order: equal keys keep their order.
  void sort();
  bool remove(int id);

  int count() const { return count_; }
  OverlayItem* at(int index) { return items_[index].get(); }
  const OverlayItem* at(int index) const { return items_[index].get(); }

  // 0 while no output type is set (nothing is blended), 2 for YUY2.
  int bytesPerPixel() const { return bytesPerPixel_; }
  void setBytesPerPixel(int b) { bytesPerPixel_ = b; }

 private:
  std::array<std::unique_ptr<OverlayItem>, kCapacity> items_;
  int count_ = 0;
  int nextId_ = 0;
  int bytesPerPixel_ = 0;
};

}  // namespace kv::efl
