#pragma once
// Turns a decoded picture (any raw format the frame sink takes) into BGRx pixels of a given size,
// written straight to the caller's memory (the window's backing store when it can). No Qt here.
//
// YUY2 in BT.601 colours, what the effect filter hands on for DVDs, Video CDs and SD files, goes
// through libyuv: colour conversion at the picture's size, then a bilinear scale into place (for
// a DVD into the main window a third of the general converter's time). Other pictures take
// GStreamer's converter, scaling and converting in one pass.

#include <gst/video/video.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kv::app {

class PictureConverter {
 public:
  PictureConverter() = default;
  PictureConverter(const PictureConverter&) = delete;
  PictureConverter& operator=(const PictureConverter&) = delete;

  // Writes `source`, scaled to width x height, as B G R 0xff pixels at `pixels` (rows `stride`
  // bytes apart). False when nothing could be written.
  bool convert(const GstVideoFrame& source, std::uint8_t* pixels, int stride, int width,
               int height);

 private:
  bool convertYuy2(const GstVideoFrame& source, std::uint8_t* pixels, int stride, int width,
                   int height);
  bool convertWithGStreamer(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                            int width, int height);

  std::vector<std::uint8_t> fullSize_;  // libyuv: the picture in BGRx at its own size, to scale

  struct ConverterFree {
    void operator()(GstVideoConverter* c) const { gst_video_converter_free(c); }
  };
  std::unique_ptr<GstVideoConverter, ConverterFree> converter_;
  GstVideoInfo in_{};
  GstVideoInfo out_{};
};

}  // namespace kv::app
