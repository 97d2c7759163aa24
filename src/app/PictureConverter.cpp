#include "app/PictureConverter.h"

#include <libyuv.h>

namespace kv::app {

namespace {

// libyuv reads YUY2 with the BT.601 matrix in the video range, what DVDs, Video CDs and SD files
// use. Other pictures go to GStreamer's converter (libyuv's BT.709 table, besides, gives blues
// some ten steps too dark: its blue factor does not fit its 8-bit multipliers).
bool isVideoRangeBt601(const GstVideoInfo& info) {
  GstVideoColorimetry c = info.colorimetry;
  // What caps leave open, GStreamer's own defaults decide: HD pictures are BT.709, SD BT.601,
  // both in the video range.
  if (c.matrix == GST_VIDEO_COLOR_MATRIX_UNKNOWN)
    c.matrix = GST_VIDEO_INFO_HEIGHT(&info) >= 720 ? GST_VIDEO_COLOR_MATRIX_BT709
                                                   : GST_VIDEO_COLOR_MATRIX_BT601;
  if (c.range == GST_VIDEO_COLOR_RANGE_UNKNOWN) c.range = GST_VIDEO_COLOR_RANGE_16_235;
  return c.matrix == GST_VIDEO_COLOR_MATRIX_BT601 && c.range == GST_VIDEO_COLOR_RANGE_16_235;
}

}  // namespace

bool PictureConverter::convert(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                               int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || stride < 4 * width) return false;
  if (GST_VIDEO_FRAME_FORMAT(&source) == GST_VIDEO_FORMAT_YUY2 &&
      convertYuy2(source, pixels, stride, width, height))
    return true;
  return convertWithGStreamer(source, pixels, stride, width, height);
}

bool PictureConverter::convertYuy2(const GstVideoFrame& source, std::uint8_t* pixels, int stride,
                                   int width, int height) {
  const int w = GST_VIDEO_FRAME_WIDTH(&source);
  const int h = GST_VIDEO_FRAME_HEIGHT(&source);
  if (!isVideoRangeBt601(source.info) || w <= 0 || h <= 0) return false;
  const auto* yuy2 = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&source, 0));
  const int yuy2Stride = GST_VIDEO_FRAME_PLANE_STRIDE(&source, 0);
  // At the wanted size the colours go straight to the caller; otherwise into a picture of the
  // source's size first, which the bilinear scale then reads.
  if (w == width && h == height)
    return libyuv::YUY2ToARGB(yuy2, yuy2Stride, pixels, stride, w, h) == 0;
  fullSize_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  return libyuv::YUY2ToARGB(yuy2, yuy2Stride, fullSize_.data(), 4 * w, w, h) == 0 &&
         libyuv::ARGBScale(fullSize_.data(), 4 * w, w, h, pixels, stride, width, height,
                           libyuv::kFilterBilinear) == 0;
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
  g_autoptr(GstBuffer) buffer = gst_buffer_new_wrapped_full(
      static_cast<GstMemoryFlags>(0), pixels, out.size, 0, out.size, nullptr, nullptr);
  GstVideoFrame target;
  if (!gst_video_frame_map(&target, &out_, buffer, GST_MAP_WRITE)) return false;
  gst_video_converter_frame(converter_.get(), &source, &target);
  gst_video_frame_unmap(&target);
  return true;
}

}  // namespace kv::app
