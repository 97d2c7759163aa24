/*
 * Implements the overlay picture and the fixed-capacity overlay list. Picture methods size the
 * byte buffer, fill it from a surface, set alpha and convert it in place, and hand the per-row
 * work to the PixelOps functions. The list owns its items through unique_ptr in a 20-slot array.
 * Its first count_ slots are always the filled ones, and add, remove and sort each keep that true.
 */
#include "pixel/OverlayList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pixel/PixelOps.h"

namespace kv::efl {

namespace {
// Largest picture accepted: 64 Mpixel (a 256 MB picture); larger requests fail like an
// allocation failure instead of exhausting memory.
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 26;
}  // namespace

bool OverlayPicture::resize(int newWidth, int newHeight) {
  const std::int64_t w = newWidth;
  // w * h is formed in 64 bits, so 100000 x 100000 (10^10) fails the 2^26 limit instead of
  // overflowing int.
  const std::int64_t h = std::llabs(static_cast<long long>(newHeight));
  if (w <= 0 || h <= 0 || w * h > kMaxPicturePixels) return false;
  // A same-size request keeps the current pixels; they are not cleared.
  if (w == width && h == height) return true;
  try {
    bits.assign(static_cast<std::size_t>(w * h * 4), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

void OverlayPicture::copyFrom(const kvefl::DeviceContext& dc) {
  if (!dc.bits || dc.width <= 0 || dc.height <= 0 || dc.stride < 4 * dc.width) return;
  const int cols = std::min(width, dc.width);
  const int rows = std::min(height, dc.height);
  // Surface row j (top first) goes to memory row height - 1 - j, so the picture stays bottom-up;
  // memory rows the surface does not reach keep their old pixels.
  for (int j = 0; j < rows; ++j)
    std::memcpy(memoryRow(height - 1 - j), dc.bits + static_cast<std::size_t>(j) * dc.stride,
                static_cast<std::size_t>(cols) * 4);
}

void OverlayPicture::convertToPairedYuva() {
  for (int r = 0; r < height; ++r) convertRowToPairedYuva(memoryRow(r), width);
}

void OverlayPicture::setAlpha(std::uint8_t alpha) {
  for (int r = 0; r < height; ++r) setRowAlpha(memoryRow(r), width, alpha);
}

void OverlayPicture::applyAlphaMask(const std::uint8_t* mask, int pitch, int rows, int scale) {
  if (!mask) return;
  const int cols = std::min(pitch, width);
  const int nrows = std::min(rows, height);
  for (int r = 0; r < nrows; ++r) {
    std::uint8_t* units = memoryRow(height - 1 - r);
    const std::uint8_t* m = mask + static_cast<std::size_t>(r) * pitch;
    for (int u = 0; u < cols; ++u) units[4 * u + 3] = maskAlpha(m[u], scale);
  }
}

OverlayItem* OverlayList::add(int zOrder, int width, int height) {
  if (count_ >= kCapacity) return nullptr;
  ++nextId_;
  // With nothrow new a failed allocation gives null, and when resize fails the unique_ptr frees
  // the item as it leaves scope.
  std::unique_ptr<OverlayItem> item(new (std::nothrow) OverlayItem);
  if (!item || !item->picture.resize(width, height)) return nullptr;
  item->id = nextId_;
  item->zOrder = zOrder;
  items_[count_] = std::move(item);
  return items_[count_++].get();
}

OverlayItem* OverlayList::find(int id) {
  for (int i = 0; i < count_; ++i)
    if (items_[i]->id == id) return items_[i].get();
  return nullptr;
}

void OverlayList::sort() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < count_; ++i) {
      if (items_[i]->zOrder > items_[i + 1]->zOrder) {
        std::swap(items_[i], items_[i + 1]);
        swapped = true;
      }
    }
  }
}

bool OverlayList::remove(int id) {
  for (int i = 0; i < count_; ++i) {
    if (items_[i]->id != id) continue;
    // Later items shift down one slot and keep their order; the removed item is destroyed only
    // when gone goes out of scope at return.
    std::unique_ptr<OverlayItem> gone = std::move(items_[i]);
    for (int j = i; j + 1 < count_; ++j) items_[j] = std::move(items_[j + 1]);
    items_[--count_].reset();
    return true;
  }
  return false;
}

}  // namespace kv::efl
