#include "app/PictureConverter.h"

#include <libyuv.h>

namespace kv::app {

namespace {

// The colours as the caps give them, with what they leave open filled in by GStreamer's own
// defaults: HD pictures are BT.709, SD BT.601, both in the video range.
GstVideoColorimetry resolvedColorimetry(const GstVideoInfo& info) {
  GstVideoColorimetry c = info.colorimetry;
  if (c.matrix == GST_VIDEO_COLOR_MATRIX_UNKNOWN)
    c.matrix = GST_VIDEO_INFO_HEIGHT(&info) >= 720 ? GST_VIDEO_COLOR_MATRIX_BT709
                                                   : GST_VIDEO_COLOR_MATRIX_BT601;
  if (c.range == GST_VIDEO_COLOR_RANGE_UNKNOWN) c.range = GST_VIDEO_COLOR_RANGE_16_235;
  return c;
}

// libyuv's own colour tables are BT.601 in the video range, what DVDs, Video CDs and SD files
// use. Its BT.709 table gives blues some ten steps too dark (its blue factor does not fit its
// 8-bit multipliers), so other colours go to GStreamer's converter.
bool isVideoRangeBt601(const GstVideoInfo& info) {
  const GstVideoColorimetry c = resolvedColorimetry(info);
  return c.matrix == GST_VIDEO_COLOR_MATRIX_BT601 && c.range == GST_VIDEO_COLOR_RANGE_16_235;
}

// Planar 4:2:2 of width x height in GStreamer's layout, in the colours of `source` (the size of
// the planes no longer tells them).
bool planarLayout(const GstVideoInfo& source, int width, int height, GstVideoInfo& planar) {
  gst_video_info_init(&planar);
  if (!gst_video_info_set_format(&planar, GST_VIDEO_FORMAT_Y42B, static_cast<guint>(width),
                                 static_cast<guint>(height)))
    return false;
  planar.colorimetry = resolvedColorimetry(source);
  planar.chroma_site = source.chroma_site;
  return true;
}

std::uint8_t* planeOf(std::vector<std::uint8_t>& memory, const GstVideoInfo& info, int plane) {
  return memory.data() + GST_VIDEO_INFO_PLANE_OFFSET(&info, plane);
}

// A buffer over memory the caller owns, mapped as a video frame of `info`.
class WrappedFrame {
 public:
  WrappedFrame(const GstVideoInfo& info, std::uint8_t* data, gsize size, GstMapFlags flags)
      : buffer_(gst_buffer_new_wrapped_full(static_cast<GstMemoryFlags>(0), data, size, 0, size,
                                            nullptr, nullptr)) {
    mapped_ = gst_video_frame_map(&frame_, &info, buffer_, flags);
  }
  ~WrappedFrame() {
    if (mapped_) gst_video_frame_unmap(&frame_);
    gst_buffer_unref(buffer_);
  }
  WrappedFrame(const WrappedFrame&) = delete;
  WrappedFrame& operator=(const WrappedFrame&) = delete;

  explicit operator bool() const { return mapped_; }
  GstVideoFrame& frame() { return frame_; }

 private:
  GstBuffer* buffer_;
  GstVideoFrame frame_{};
  bool mapped_ = false;
};

}  // namespace

bool PictureConverter::convert(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                               int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || stride < 4 * width) return false;
  const int w = GST_VIDEO_FRAME_WIDTH(&source);
  const int h = GST_VIDEO_FRAME_HEIGHT(&source);
  if (w <= 0 || h <= 0) return false;
  switch (GST_VIDEO_FRAME_FORMAT(&source)) {
    case GST_VIDEO_FORMAT_YUY2: return convertYuy2(source, pixels, stride, width, height);
    case GST_VIDEO_FORMAT_BGRx: return scaleBgrx(source, pixels, stride, width, height);
    default: return convertWithGStreamer(source, pixels, stride, width, height);
  }
}

bool PictureConverter::convertYuy2(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                                   int width, int height) {
  const int w = GST_VIDEO_FRAME_WIDTH(&source);
  const int h = GST_VIDEO_FRAME_HEIGHT(&source);
  if (!isVideoRangeBt601(source.info)) {
    if (std::int64_t{width} * height < std::int64_t{w} * h)
      return shrinkPlanar(source, pixels, stride, width, height);
    return convertWithGStreamer(source, pixels, stride, width, height);
  }
  // Colours at the picture's width (straight to the caller when no scale follows), then a
  // bilinear scale: with libyuv's colours also the quickest way to shrink, as its scale of
  // four-byte pixels beats that of single planes.
  const auto* yuy2 = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&source, 0));
  int yuy2Stride = GST_VIDEO_FRAME_PLANE_STRIDE(&source, 0);
  int rows = h;
  if (height < h) {
    // Fewer rows: they are blended in YUY2 first. Every byte there is one component of one
    // pixel, so a vertical blend of the rows as bytes is the same blend, and the colours are
    // then worked out for the window's rows only (a DVD in the main window: a third quicker).
    const int rowBytes = 2 * w;
    fewerRows_.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
    libyuv::ScalePlane(yuy2, yuy2Stride, rowBytes, h, fewerRows_.data(), rowBytes, rowBytes, height,
                       libyuv::kFilterBilinear);
    yuy2 = fewerRows_.data();
    yuy2Stride = rowBytes;
    rows = height;
  }
  if (w == width && rows == height)
    return libyuv::YUY2ToARGB(yuy2, yuy2Stride, pixels, stride, w, rows) == 0;
  fullSize_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(rows) * 4);
  return libyuv::YUY2ToARGB(yuy2, yuy2Stride, fullSize_.data(), 4 * w, w, rows) == 0 &&
         libyuv::ARGBScale(fullSize_.data(), 4 * w, w, rows, pixels, stride, width, height,
                           libyuv::kFilterBilinear) == 0;
}

// Shrunk, in the colours GStreamer's converter works out: the bilinear scale runs first, on the
// picture in planar 4:2:2 (luma and chroma apart, as it is coded), so that the converter's matrix
// runs for the window's pixels only.
bool PictureConverter::shrinkPlanar(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                                    int width, int height) {
  const int w = GST_VIDEO_FRAME_WIDTH(&source);
  const int h = GST_VIDEO_FRAME_HEIGHT(&source);
  GstVideoInfo full, small;
  if (!planarLayout(source.info, w, h, full) || !planarLayout(source.info, width, height, small))
    return false;
  planar_.resize(GST_VIDEO_INFO_SIZE(&full));
  shrunk_.resize(GST_VIDEO_INFO_SIZE(&small));
  const auto* yuy2 = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&source, 0));
  if (libyuv::YUY2ToI422(yuy2, GST_VIDEO_FRAME_PLANE_STRIDE(&source, 0), planeOf(planar_, full, 0),
                         GST_VIDEO_INFO_PLANE_STRIDE(&full, 0), planeOf(planar_, full, 1),
                         GST_VIDEO_INFO_PLANE_STRIDE(&full, 1), planeOf(planar_, full, 2),
                         GST_VIDEO_INFO_PLANE_STRIDE(&full, 2), w, h) != 0 ||
      libyuv::I422Scale(planeOf(planar_, full, 0), GST_VIDEO_INFO_PLANE_STRIDE(&full, 0),
                        planeOf(planar_, full, 1), GST_VIDEO_INFO_PLANE_STRIDE(&full, 1),
                        planeOf(planar_, full, 2), GST_VIDEO_INFO_PLANE_STRIDE(&full, 2), w, h,
                        planeOf(shrunk_, small, 0), GST_VIDEO_INFO_PLANE_STRIDE(&small, 0),
                        planeOf(shrunk_, small, 1), GST_VIDEO_INFO_PLANE_STRIDE(&small, 1),
                        planeOf(shrunk_, small, 2), GST_VIDEO_INFO_PLANE_STRIDE(&small, 2), width,
                        height, libyuv::kFilterBilinear) != 0)
    return false;
  WrappedFrame shrunk(small, shrunk_.data(), shrunk_.size(), GST_MAP_READ);
  return shrunk && convertWithGStreamer(shrunk.frame(), pixels, stride, width, height);
}

bool PictureConverter::scaleBgrx(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                                 int width, int height) {
  // The pad byte becomes the opaque alpha the window expects.
  const auto* bgrx = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&source, 0));
  const int w = GST_VIDEO_FRAME_WIDTH(&source);
  const int h = GST_VIDEO_FRAME_HEIGHT(&source);
  if (libyuv::ARGBScale(bgrx, GST_VIDEO_FRAME_PLANE_STRIDE(&source, 0), w, h, pixels, stride, width,
                        height, libyuv::kFilterBilinear) != 0)
    return false;
  for (int row = 0; row < height; ++row) {
    std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(row) * stride;
    for (int x = 0; x < width; ++x) p[4 * x + 3] = 0xff;
  }
  return true;
}

bool PictureConverter::convertWithGStreamer(const GstVideoFrame& source, std::uint8_t* pixels,
                                            int stride, int width, int height) {
  GstVideoInfo out;
  gst_video_info_init(&out);
  if (!gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, static_cast<guint>(width),
                                 static_cast<guint>(height)))
    return false;
  // The converter changes format and size only; timing and field layout stay the source's.
  out.fps_n = source.info.fps_n;
  out.fps_d = source.info.fps_d;
  out.interlace_mode = source.info.interlace_mode;
  out.stride[0] = stride;
  out.size = static_cast<gsize>(stride) * static_cast<gsize>(height);
  // Building a converter costs far more than one picture: keep it while the shapes stay.
  if (!converter_ || !gst_video_info_is_equal(&in_, &source.info) ||
      !gst_video_info_is_equal(&out_, &out)) {
    converter_.reset();
    in_ = source.info;
    out_ = out;
    // Bilinear with two taps, as a smoothed Qt paint scales: enough for the aspect stretch of a
    // picture and far cheaper than the converter's default cubic filter. Two taps also when
    // shrinking: the resampler would otherwise widen its filter with the ratio, at about 1.4
    // times the cost.
    GstStructure* options =
        gst_structure_new("options", GST_VIDEO_CONVERTER_OPT_RESAMPLER_METHOD,
                          GST_TYPE_VIDEO_RESAMPLER_METHOD, GST_VIDEO_RESAMPLER_METHOD_LINEAR,
                          GST_VIDEO_CONVERTER_OPT_RESAMPLER_TAPS, G_TYPE_UINT, 2u, nullptr);
    converter_.reset(gst_video_converter_new(&in_, &out_, options));  // takes `options`
    if (!converter_) return false;
  }
  // The caller's memory, wrapped (not owned) so the converter can write into it.
  WrappedFrame target(out_, pixels, out.size, GST_MAP_WRITE);
  if (!target) return false;
  gst_video_converter_frame(converter_.get(), &source, &target.frame());
  return true;
}

}  // namespace kv::app
