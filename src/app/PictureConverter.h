#pragma once
// Turns a decoded picture (any raw format the frame sink takes) into BGRx pixels of a given size
// in one pass: format conversion and scaling together, written straight to the caller's memory
// (the window's backing store when it can). No Qt here.

#include <gst/video/video.h>

#include <cstdint>

namespace kv::app {

class PictureConverter {
 public:
  PictureConverter() = default;
  PictureConverter(const PictureConverter&) = delete;
  PictureConverter& operator=(const PictureConverter&) = delete;
  ~PictureConverter();

  // Writes `source`, scaled to width x height, as B G R 0xff pixels at `pixels` (rows `stride`
  // bytes apart). False when nothing could be written.
  bool convert(const GstVideoFrame& source, std::uint8_t* pixels, int stride, int width, int height);

 private:
  void drop();

  GstVideoConverter* converter_ = nullptr;
  GstVideoInfo in_{};
  GstVideoInfo out_{};
};

}  // namespace kv::app
