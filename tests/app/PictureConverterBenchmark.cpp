// The video window's conversion of one decoded picture into the window's pixels, per frame:
// a DVD (YUY2, BT.601) and a 720p picture (YUY2, BT.709) into the video area of the main window
// at its first size, and both enlarged to a full HD screen.
#include "app/PictureConverter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Args: source width and height, window width and height, and whether the source is in BT.709.
void convertPicture(benchmark::State& state) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  const int inWidth = int(state.range(0)), inHeight = int(state.range(1));
  const int outWidth = int(state.range(2)), outHeight = int(state.range(3));
  GstVideoInfo info;
  gst_video_info_set_format(&info, GST_VIDEO_FORMAT_YUY2, guint(inWidth), guint(inHeight));
  info.colorimetry.matrix =
      state.range(4) ? GST_VIDEO_COLOR_MATRIX_BT709 : GST_VIDEO_COLOR_MATRIX_BT601;
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, info.size, nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  for (gsize i = 0; i < map.size; ++i)
    map.data[i] = std::uint8_t(i * 7 ^ i >> 5);  // texture, not a flat colour
  gst_buffer_unmap(buffer, &map);
  GstVideoFrame frame;
  gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ);

  std::vector<std::uint8_t> window(std::size_t(outWidth) * std::size_t(outHeight) * 4);
  kv::app::PictureConverter converter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        converter.convert(frame, window.data(), outWidth * 4, outWidth, outHeight));
    benchmark::ClobberMemory();
  }
  gst_video_frame_unmap(&frame);
  gst_buffer_unref(buffer);
}

}  // namespace

BENCHMARK(convertPicture)
    ->Args({720, 576, 368, 276, 0})     // DVD into the main window (libyuv only)
    ->Args({720, 576, 600, 450, 0})     // DVD into a larger window (libyuv only)
    ->Args({1280, 720, 600, 338, 1})    // 720p into the main window (colours by GStreamer)
    ->Args({720, 576, 1920, 1080, 0})   // DVD on a full HD screen (libyuv only)
    ->Args({1280, 720, 1920, 1080, 1})  // 720p on a full HD screen (GStreamer's converter)
    ->Unit(benchmark::kMicrosecond);
