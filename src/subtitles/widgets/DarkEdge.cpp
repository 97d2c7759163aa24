/*
 * Draws a rim under the letters by dilating the alpha channel of a region with a square max
 * filter, then compositing the rim colour beneath each pixel. The filter runs as two separable
 * one-dimensional passes, first along rows and then along columns. The compositing works on
 * premultiplied values in place.
 */
#include "subtitles/widgets/DarkEdge.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kv::subtitles {

namespace {

// One pass of the max filter along a line of `count` values `stride` apart.
void maxAlong(const std::uint8_t* in, std::uint8_t* out, int count, int stride, int radius) {
  // Scans the full window for each position, up to 2 * radius + 1 reads, and stops early once the
  // maximum reaches 255.
  for (int i = 0; i < count; ++i) {
    const int from = std::max(0, i - radius);
    const int to = std::min(count - 1, i + radius);
    std::uint8_t m = 0;
    for (int j = from; j <= to && m != 255; ++j) m = std::max(m, in[j * stride]);
    out[i * stride] = m;
  }
}

}  // namespace

void addDarkEdge(QImage& picture, const QRect& area, int radius, QRgb edgeColor) {
  // Only premultiplied ARGB32 is handled, because the blend below adds premultiplied channel
  // values directly.
  if (picture.format() != QImage::Format_ARGB32_Premultiplied) return;
  // Clipped to the image so the scan-line reads and writes stay inside it.
  const QRect box = area.intersected(picture.rect());
  if (box.isEmpty() || radius <= 0) return;
  const int w = box.width();
  const int h = box.height();

  std::vector<std::uint8_t> alpha(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const QRgb*>(picture.constScanLine(box.top() + y)) + box.left();
    for (int x = 0; x < w; ++x) alpha[std::size_t(y) * w + x] = std::uint8_t(qAlpha(row[x]));
  }
  std::vector<std::uint8_t> across(alpha.size());
  for (int y = 0; y < h; ++y)
    maxAlong(&alpha[std::size_t(y) * w], &across[std::size_t(y) * w], w, 1, radius);
  std::vector<std::uint8_t> grown(alpha.size());
  // The column pass reads the row results with stride w, so each output is the maximum over a
  // (2r+1) x (2r+1) square.
  for (int x = 0; x < w; ++x) maxAlong(&across[x], &grown[x], h, w, radius);

  const int er = qRed(edgeColor), eg = qGreen(edgeColor), eb = qBlue(edgeColor);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(box.top() + y)) + box.left();
    for (int x = 0; x < w; ++x) {
      const int rim = grown[std::size_t(y) * w + x];
      const QRgb p = row[x];
      const int keep = 255 - qAlpha(p);  // how much of the rim shows through the letter
      // Nothing changes under an opaque pixel, or where no coverage reaches within the radius.
      if (rim == 0 || keep == 0) continue;
      const int a = rim * keep;  // rim coverage under the letter, scaled by 255
      // Adds edge * a / 65025, rounded by the half-divisor 32512. With a full rim under a clear
      // pixel (a = 255 * 255), the result is exactly the edge colour.
      auto mix = [a](int letter, int edge) { return letter + (edge * a + 32512) / 65025; };
      // The new alpha is alpha + rim * (255 - alpha) / 255, which never exceeds 255.
      row[x] = qRgba(mix(qRed(p), er), mix(qGreen(p), eg), mix(qBlue(p), eb),
                     qAlpha(p) + (a + 127) / 255);
    }
  }
}

}  // namespace kv::subtitles
