#include "app/PictureConverter.h"

namespace kv::app {

PictureConverter::~PictureConverter() { drop(); }

void PictureConverter::drop() {
  if (converter_) gst_video_converter_free(converter_);
  converter_ = nullptr;
}

bool PictureConverter::convert(const GstVideoFrame& source, std::uint8_t* pixels, int stride, int width,
                               int height) {
  if (!pixels || width <= 0 || height <= 0 || stride < 4 * width) return false;
  GstVideoInfo out;
  gst_video_info_init(&out);
  if (!gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, static_cast<guint>(width), static_cast<guint>(height)))
    return false;
  // The converter changes format and size only; timing and field layout stay the source's.
  out.fps_n = source.info.fps_n;
  out.fps_d = source.info.fps_d;
  out.interlace_mode = source.info.interlace_mode;
  out.stride[0] = stride;
  out.size = static_cast<gsize>(stride) * static_cast<gsize>(height);
  // Building a converter costs far more than one picture: keep it while the shapes stay.
  if (!converter_ || !gst_video_info_is_equal(&in_, &source.info) || !gst_video_info_is_equal(&out_, &out)) {
    drop();
    in_ = source.info;
    out_ = out;
    // Bilinear with two taps, as a smoothed Qt paint scales: enough for the aspect stretch of a
    // picture and far cheaper than the converter's default cubic filter. Two taps also when
    // shrinking (a DVD in the window): the resampler would otherwise widen its filter with the
    // ratio, at about 1.4 times the cost (855 against 600 us for 720x576 into 368x276).
    GstStructure* options = gst_structure_new("options", GST_VIDEO_CONVERTER_OPT_RESAMPLER_METHOD,
                                              GST_TYPE_VIDEO_RESAMPLER_METHOD, GST_VIDEO_RESAMPLER_METHOD_LINEAR,
                                              GST_VIDEO_CONVERTER_OPT_RESAMPLER_TAPS, G_TYPE_UINT, 2u, nullptr);
    converter_ = gst_video_converter_new(&in_, &out_, options);  // takes `options`
    if (!converter_) return false;
  }
  // The caller's memory, wrapped (not owned) so the converter can write into it.
  GstBuffer* buffer = gst_buffer_new_wrapped_full(static_cast<GstMemoryFlags>(0), pixels, out.size, 0, out.size,
                                                  nullptr, nullptr);
  GstVideoFrame target;
  const bool mapped = gst_video_frame_map(&target, &out_, buffer, GST_MAP_WRITE);
  if (mapped) {
    gst_video_converter_frame(converter_, &source, &target);
    gst_video_frame_unmap(&target);
  }
  gst_buffer_unref(buffer);
  return mapped;
}

}  // namespace kv::app
