/*
 * Turns a YUY2 frame into a bottom-up 32-bit picture and paints it back upright. snapshotPicture
 * converts the frame row by row through convertYuy2RowToRgb, and paintPicture copies the result
 * into a surface, so both calls must be given the same width and height.
 */
#include "pixel/Snapshot.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pixel/PixelOps.h"

namespace kv::efl {

std::vector<std::uint8_t> snapshotPicture(const std::uint8_t* frame, std::size_t frameSize,
                                          std::size_t stride, int width, int height) {
  std::vector<std::uint8_t> picture;
  if (width <= 0 || height <= 0) return picture;
  const std::size_t pictureStride = static_cast<std::size_t>(width) * 4;
  try {
    picture.assign(pictureStride * static_cast<std::size_t>(height), 0x80);
  } catch (const std::bad_alloc&) {
    return {};
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 2;
  // A null frame leaves the whole picture grey. Row i starts at i * stride, so once one row would
  // read past frameSize no later row fits and the loop stops.
  for (int i = 0; i < height && frame; ++i) {
    const std::size_t src = static_cast<std::size_t>(i) * stride;
    if (src + rowBytes > frameSize) break;
    convertYuy2RowToRgb(frame + src,
                        picture.data() + static_cast<std::size_t>(height - 1 - i) * pictureStride,
                        width);
  }
  return picture;
}

void paintPicture(const std::vector<std::uint8_t>& picture, int width, int height,
                  const kvefl::DeviceContext& dc) {
  if (!dc.bits || dc.width <= 0 || dc.height <= 0 || dc.stride < 4 * dc.width) return;
  if (picture.size() < static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height))
    return;
  const int cols = std::min(width, dc.width);
  const int rows = std::min(height, dc.height);
  const std::size_t pictureStride = static_cast<std::size_t>(width) * 4;
  // Surface row j receives memory row height - 1 - j, which undoes the bottom-up order; only the
  // part inside both sizes is copied.
  for (int j = 0; j < rows; ++j)
    std::memcpy(dc.bits + static_cast<std::size_t>(j) * dc.stride,
                picture.data() + static_cast<std::size_t>(height - 1 - j) * pictureStride,
                static_cast<std::size_t>(cols) * 4);
}

}  // namespace kv::efl
