#include "playback/VideoWindow.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstdlib>
#include <string>

namespace kv::playback {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Every sink follows the same rule (fakesink would not wait for the clock by default).
void setSync(GstElement* sink) {
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync"))
    g_object_set(sink, "sync", sinksSynchronised() ? TRUE : FALSE, nullptr);
}

GstFlowReturn onSample(GstAppSink* sink, gpointer store) {
  g_autoptr(GstSample) sample = gst_app_sink_pull_sample(sink);
  if (!sample) return GST_FLOW_EOS;
  static_cast<FrameStore*>(store)->take(sample);
  return GST_FLOW_OK;
}

GstFlowReturn onPreroll(GstAppSink* sink, gpointer store) {
  g_autoptr(GstSample) sample = gst_app_sink_pull_preroll(sink);
  if (!sample) return GST_FLOW_EOS;
  static_cast<FrameStore*>(store)->take(sample);
  return GST_FLOW_OK;
}

}  // namespace

VideoFrame::~VideoFrame() {
  if (isMapped_) gst_video_frame_unmap(&mapped_);
}

void FrameStore::take(GstSample* sample) {
  GstVideoInfo info;
  GstCaps* caps = gst_sample_get_caps(sample);
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return;
  auto frame = std::make_shared<VideoFrame>();
  // The mapped frame holds its own reference to the buffer; the sample may go.
  if (!gst_video_frame_map(&frame->mapped_, &info, buffer, GST_MAP_READ)) return;
  frame->isMapped_ = true;
  const GstVideoFrame& vf = frame->mapped_;
  frame->width = GST_VIDEO_FRAME_WIDTH(&vf);
  frame->height = GST_VIDEO_FRAME_HEIGHT(&vf);
  frame->parNumerator = GST_VIDEO_INFO_PAR_N(&info);
  frame->parDenominator = GST_VIDEO_INFO_PAR_D(&info);
  frame->timestampNs =
      GST_BUFFER_PTS_IS_VALID(buffer) ? static_cast<std::int64_t>(GST_BUFFER_PTS(buffer)) : -1;
  if (GST_BUFFER_DURATION_IS_VALID(buffer))
    frame->durationNs = static_cast<std::int64_t>(GST_BUFFER_DURATION(buffer));
  else if (GST_VIDEO_INFO_FPS_N(&info) > 0)
    frame->durationNs = static_cast<std::int64_t>(gst_util_uint64_scale_int(
        GST_SECOND, GST_VIDEO_INFO_FPS_D(&info), GST_VIDEO_INFO_FPS_N(&info)));

  FrameCallback callback;
  CaptionCallback captions;
  {
    std::lock_guard<std::mutex> guard(lock_);
    last_ = frame;
    callback = callback_;
    captions = captionCallback_;
  }
  ++count_;
  if (captions) {
    gpointer state = nullptr;
    while (GstMeta* meta =
               gst_buffer_iterate_meta_filtered(buffer, &state, GST_VIDEO_CAPTION_META_API_TYPE)) {
      const auto* caption = reinterpret_cast<const GstVideoCaptionMeta*>(meta);
      if (caption->caption_type == GST_VIDEO_CAPTION_TYPE_CEA708_RAW)
        captions(caption->data, caption->size);
    }
  }
  if (callback) callback(frame);
}

void FrameStore::setCaptionCallback(CaptionCallback callback) {
  std::lock_guard<std::mutex> guard(lock_);
  captionCallback_ = std::move(callback);
}

std::shared_ptr<const VideoFrame> FrameStore::last() const {
  std::lock_guard<std::mutex> guard(lock_);
  return last_;
}

void FrameStore::reset() {
  std::lock_guard<std::mutex> guard(lock_);
  last_.reset();
  count_ = 0;
}

void FrameStore::setCallback(FrameCallback callback) {
  std::lock_guard<std::mutex> guard(lock_);
  callback_ = std::move(callback);
}

bool sinksSynchronised() {
  const std::string v = env("KORVANEDVD_SINK_SYNC");
  return !(v == "0" || v == "false" || v == "no");
}

GstElement* makeAudioSink() {
  std::string factory = env("KORVANEDVD_AUDIO_SINK");
  if (factory.empty()) factory = "autoaudiosink";
  GstElement* sink = gst_element_factory_make(factory.c_str(), nullptr);
  if (!sink) sink = gst_element_factory_make("fakesink", nullptr);
  if (sink) setSync(sink);
  return sink;
}

GstElement* makeVideoSink(FrameStore& store) {
  const std::string factory = env("KORVANEDVD_VIDEO_SINK");
  GstElement* sink = nullptr;
  if (!factory.empty() && factory != "appsink") {
    sink = gst_element_factory_make(factory.c_str(), nullptr);
    if (sink) {
      setSync(sink);
      return sink;
    }
  }
  sink = gst_element_factory_make("appsink", nullptr);
  if (!sink) return nullptr;
  g_autoptr(GstCaps) caps = gst_caps_from_string("video/x-raw, format=(string){ YUY2, BGRx }");
  g_object_set(sink, "caps", caps, "max-buffers", 2u, "drop", FALSE, nullptr);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = onSample;
  callbacks.new_preroll = onPreroll;
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &store, nullptr);
  setSync(sink);
  return sink;
}

}  // namespace kv::playback
