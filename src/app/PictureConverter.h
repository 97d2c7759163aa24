#pragma once
// Turns a decoded picture (any raw format the frame sink takes) into BGRx pixels of a given size,
// written straight to the caller's memory (the window's backing store when it can). No Qt here.
//
// YUY2 is what the effect filter hands on. In BT.601 colours in the video range (DVDs, Video CDs,
// SD files) libyuv converts it at the picture's width and scales the result (bilinear; a
// picture with more rows than the window has them blended in YUY2 first). Other
// colours (HD's BT.709, the full range) take GStreamer's converter, which knows every matrix: a
// picture shrunk into the window is scaled first (in YUV, with libyuv) so that the colours are
// worked out for the window's pixels only; one enlarged is converted and scaled in one pass.
// BGRx is only scaled; other formats take GStreamer's converter, scaling and converting at once.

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
  bool shrinkPlanar(const GstVideoFrame& source, std::uint8_t* pixels, int stride, int width,
                    int height);
  bool scaleBgrx(const GstVideoFrame& source, std::uint8_t* pixels, int stride, int width,
                 int height);
  bool convertWithGStreamer(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                            int width, int height);

  std::vector<std::uint8_t> fewerRows_;  // a YUY2 picture with the window's number of rows
  std::vector<std::uint8_t> fullSize_;   // the picture in BGRx at its width, to scale
  std::vector<std::uint8_t> planar_;     // the picture in planar 4:2:2 at its own size
  std::vector<std::uint8_t> shrunk_;     // ... and at the window's size

  struct ConverterFree {
    void operator()(GstVideoConverter* c) const { gst_video_converter_free(c); }
  };
  std::unique_ptr<GstVideoConverter, ConverterFree> converter_;
  GstVideoInfo in_{};
  GstVideoInfo out_{};
};

}  // namespace kv::app
