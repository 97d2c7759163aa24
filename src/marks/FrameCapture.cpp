#include "marks/FrameCapture.h"

#include "kvefl/EffectElement.h"
#include "playback/NamedFilters.h"

#include <gst/video/video.h>

namespace kv::marks {

std::optional<CapturedFrame> snapshotOf(GstElement* filter) {
  kvefl::ComPtr<kvefl::IEffectSnapshot> snapshot;
  if (!filter || kvefl::QueryElementInterface(filter, kvefl::IID_IEffectSnapshot, snapshot.out()) !=
                     kvefl::S_OK)
    return std::nullopt;
  int width = 0, height = 0;
  if (snapshot->GetVideoSize(&width, &height) != kvefl::S_OK || width <= 0 || height <= 0)
    return std::nullopt;
  CapturedFrame frame;
  frame.width = width;
  frame.height = height;
  frame.bgrx.resize(std::size_t(width) * std::size_t(height) * 4);
  kvefl::DeviceContext dc;
  dc.bits = frame.bgrx.data();
  dc.width = width;
  dc.height = height;
  dc.stride = width * 4;
  // The filter hands over the frame it holds in one step, so playback goes on: no pause, no gap
  // in the sound.
  if (snapshot->GetCurrentImage(&dc) != kvefl::S_OK) return std::nullopt;
  return frame;
}

namespace {

// The picture the video window shows, converted to B, G, R, 0.
std::optional<CapturedFrame> fromVideoWindow(playback::FilterGraph& graph) {
  const std::shared_ptr<const playback::VideoFrame> shown = graph.frames().last();
  if (!shown || shown->width <= 0 || shown->height <= 0) return std::nullopt;
  CapturedFrame frame;
  frame.width = shown->width;
  frame.height = shown->height;
  GstVideoInfo out;
  const GstVideoInfo& in = shown->mapped().info;
  gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, guint(frame.width), guint(frame.height));
  // The converter wants the same rate and field order on both sides.
  GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
  GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
  GST_VIDEO_INFO_INTERLACE_MODE(&out) = GST_VIDEO_INFO_INTERLACE_MODE(&in);
  if (GST_VIDEO_INFO_PLANE_STRIDE(&out, 0) != frame.width * 4) return std::nullopt;
  frame.bgrx.resize(std::size_t(frame.width) * std::size_t(frame.height) * 4);
  GstBuffer* buffer =
      gst_buffer_new_wrapped_full(GstMemoryFlags(0), frame.bgrx.data(), frame.bgrx.size(), 0,
                                  frame.bgrx.size(), nullptr, nullptr);
  GstVideoFrame target;
  bool done = false;
  if (gst_video_frame_map(&target, &out, buffer, GST_MAP_WRITE)) {
    GstVideoConverter* converter =
        gst_video_converter_new(const_cast<GstVideoInfo*>(&in), &out, nullptr);
    if (converter) {
      gst_video_converter_frame(converter, &shown->mapped(), &target);
      gst_video_converter_free(converter);
      done = true;
    }
    gst_video_frame_unmap(&target);
  }
  gst_buffer_unref(buffer);
  if (!done) return std::nullopt;
  return frame;
}

}  // namespace

std::optional<CapturedFrame> captureFrame(playback::FilterGraph& graph) {
  // The effect filter's held frame first; while it holds none (right after a jump flushed the
  // picture) the frame the window still shows is what the user sees.
  if (auto frame = snapshotOf(graph.elementOf(playback::kEffectFilter))) return frame;
  return fromVideoWindow(graph);
}

}  // namespace kv::marks
