/*
 * Implements the whole-frame steps of the effect filter. outputGeometry turns a picture header and
 * target rectangle into a stride, a row count and bytes per row. copyFrame and compositeOverlays
 * then use those figures, with bounds checks against each buffer's size. compositeOverlays clips
 * each visible item to the frame and hands its BGRA rows to blendRow one output row at a time,
 * holding that item's lock while it does so.
 */
#include "pixel/FrameOps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "pixel/OverlayList.h"
#include "pixel/PixelOps.h"

namespace kv::efl {

namespace {

// Negation happens in 64 bits, so int differences such as right minus left cannot overflow before
// the cast.
std::size_t absSize(std::int64_t v) { return static_cast<std::size_t>(v < 0 ? -v : v); }

}  // namespace

OutputGeometry outputGeometry(const PictureHeader& header, const Rect& target) {
  const std::int64_t bytesPerPixel = header.bitCount / 8;
  OutputGeometry g;
  g.stride = absSize(bytesPerPixel * header.width);
  // A zero target bottom falls back to the header height. For example, height -480 gives 480 rows,
  // and top 10 with bottom 250 gives 240 rows.
  g.rows = target.bottom != 0 ? absSize(std::int64_t{target.bottom} - target.top)
                              : absSize(header.height);
  g.rowBytes = target.right != 0
                   ? absSize((std::int64_t{target.right} - target.left) * bytesPerPixel)
                   : g.stride;
  return g;
}

std::size_t copyFrame(const std::uint8_t* in, std::size_t inSize, std::size_t inStride,
                      std::uint8_t* out, std::size_t outSize, const OutputGeometry& g, bool flip) {
  if (in && out && g.rowBytes > 0) {
    // A single memcpy is only valid when nothing is flipped and input, output and copied row
    // widths all match.
    if (!flip && g.rowBytes == inStride && g.rowBytes == g.stride) {
      // Identical packed layouts: one block copy.
      std::memcpy(out, in, std::min({g.length(), inSize, outSize}));
    } else {
      for (std::size_t i = 0; i < g.rows; ++i) {
        // With flip, input row i goes to output row rows-1-i. With 4 rows, row 0 lands at 3.
        const std::size_t d = flip ? g.rows - 1 - i : i;
        const std::size_t src = i * inStride;
        const std::size_t dst = d * g.stride;
        // Source offsets only grow, so once past the input every later row is too. Destination
        // offsets shrink under flip, so an out-of-range one is only skipped.
        if (src >= inSize) break;
        if (dst >= outSize) continue;
        const std::size_t n = std::min({g.rowBytes, inSize - src, outSize - dst});
        std::memcpy(out + dst, in + src, n);
      }
    }
  }
  // Reports the full geometry length even when the copy was truncated or skipped.
  return g.length();
}

void fillBlack(std::uint8_t* out, std::size_t size) {
  static constexpr std::uint8_t kBlack[4] = {0x10, 0x80, 0x10, 0x80};
  for (std::size_t i = 0; i < size; ++i) out[i] = kBlack[i & 3];
}

bool hasVisibleOverlays(const OverlayList& list) {
  if (list.bytesPerPixel() == 0) return false;
  for (int i = 0; i < list.count(); ++i)
    if (list.at(i)->visible) return true;
  return false;
}

void compositeOverlays(std::uint8_t* frame, std::size_t frameSize, std::size_t stride, int height,
                       bool flip, OverlayList& list) {
  const int b = list.bytesPerPixel();
  if (list.count() == 0 || !frame || b == 0) return;
  const std::int64_t frameRight = static_cast<std::int64_t>(stride / b);
  const std::int64_t frameBottom = std::llabs(static_cast<long long>(height));

  for (int index = 0; index < list.count(); ++index) {
    OverlayItem& item = *list.at(index);
    if (!item.visible) continue;
    std::lock_guard itemLock(item.lock);
    const OverlayPicture& pic = item.picture;
    const std::int64_t x = item.x, y = item.y;
    const std::int64_t clipLeft = std::max<std::int64_t>(0, x);
    const std::int64_t clipTop = std::max<std::int64_t>(0, y);
    const std::int64_t clipRight = std::min<std::int64_t>(frameRight, x + pic.width);
    const std::int64_t clipBottom = std::min<std::int64_t>(frameBottom, y + pic.height);
    const std::int64_t w = clipRight - clipLeft;
    const std::int64_t h = clipBottom - clipTop;
    if (w <= 0 || h <= 0) continue;
    // Width is rounded down to even since a YUY2 pixel pair shares U and V. For example, 7 visible
    // columns blend 6.
    const int n = static_cast<int>(w & ~std::int64_t{1});
    if (n == 0) continue;
    const std::int64_t srcLeft = clipLeft - x;  // 0 unless the item starts left of the frame
    const std::int64_t srcTop = clipTop - y;

    for (std::int64_t j = 0; j < h; ++j) {
      // Under flip the item is written mirrored so the flipped copy shows it upright.
      const std::int64_t row = flip ? frameBottom - 1 - clipTop - j : clipTop + j;
      const std::size_t dst =
          static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(clipLeft) * b;
      if (dst + static_cast<std::size_t>(n) * 2 > frameSize) continue;
      // Overlay rows hold 4 bytes a pixel, so the left clip skips srcLeft * 4 bytes.
      const std::uint8_t* src = pic.imageRow(static_cast<int>(srcTop + j)) + srcLeft * 4;
      blendRow(src, frame + dst, n);
    }
  }
}

}  // namespace kv::efl
