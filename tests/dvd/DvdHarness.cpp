/*
 * Builds a real GStreamer pipeline into which DvdGraphBuilder renders a DVD volume, ending in two
 * fakesink bins whose handoff callbacks record the frame size, the latest RGBx frame, the audio
 * channel count and buffer counts. No main loop runs: the test thread pops bus messages itself,
 * and play, waitFor, waitForEos and pump all feed them through handle. handle records errors, the
 * end of stream and parsed DVD events in arrival order. A message popped by one wait is gone for
 * later waits, except through events_ and the flags. The handoffs run on streaming threads, so
 * their results are atomics or guarded by frameLock_.
 */
#include "DvdHarness.h"

#include "platform/Folders.h"
#include "support/TestEnv.h"

#include <gst/audio/audio.h>
#include <gst/video/video.h>

#include <chrono>
#include <filesystem>

namespace kv::dvd::test {
// The static local runs its initialiser once per process: GStreamer is initialised and the codec
// folder is scanned into the default registry, so the project's own plugins are found without
// being installed.
void ensureGst() {
  static const bool once = [] {
    gst_init(nullptr, nullptr);
    gst_registry_scan_path(gst_registry_get(), kv::platform::codecFolder().toUtf8().constData());
    return true;
  }();
  (void)once;
}

namespace {

// The description is parsed into a bin with ghost pads; the element named "out" gets the handoff
// callback, with self as its data. A parse error gives null, which the constructor passes on to
// renderVolume.
GstElement* sinkBin(const char* description, GCallback handoff, gpointer self) {
  GError* err = nullptr;
  GstElement* bin = gst_parse_bin_from_description(description, TRUE, &err);
  if (!bin) {
    g_clear_error(&err);
    return nullptr;
  }
  // gst_bin_get_by_name returns a reference, released at once; the bin still holds the sink, so
  // the connection lasts.
  GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "out");
  g_signal_connect(sink, "handoff", handoff, self);
  gst_object_unref(sink);
  return bin;
}

}  // namespace

std::string discA() { return std::string(KV_DVD_MEDIA_DIR) + "/discA"; }
std::string discB() { return std::string(KV_DVD_MEDIA_DIR) + "/discB"; }

std::string discC() { return std::string(KV_DVD_MEDIA_DIR) + "/discC"; }

// std::filesystem::copy with recursive puts the contents of discA into dest, so dest/VIDEO_TS
// exists, and the damage done by a test never touches the shared media.
std::string copyOfDiscA(const std::string& hint) {
  const std::string dest = kv::test::makeTempFolder(QString::fromStdString(hint)).toStdString();
  std::filesystem::copy(discA(), dest, std::filesystem::copy_options::recursive);
  return dest;
}

// With sync false the sinks take buffers as fast as they arrive. Video is converted to RGBx so
// that pixel can read four bytes per pixel, RGB first.
DvdHarness::DvdHarness(const std::string& path, bool sync) {
  ensureGst();
  pipeline_ = gst_pipeline_new("dvd");
  bus_ = gst_pipeline_get_bus(GST_PIPELINE(pipeline_));
  const std::string syncText = sync ? "true" : "false";
  const std::string video =
      "videoconvert ! video/x-raw,format=RGBx ! fakesink name=out signal-handoffs=true sync=" +
      syncText;
  const std::string audio = "fakesink name=out signal-handoffs=true sync=" + syncText;
  GstElement* vsink = sinkBin(video.c_str(), G_CALLBACK(onVideo), this);
  GstElement* asink = sinkBin(audio.c_str(), G_CALLBACK(onAudio), this);
  // The bin, not the fakesink inside it: its static "sink" pad is the ghost pad that
  // sendNavigation uses.
  videoSink_ = vsink;
  result_ = builder_.renderVolume(GST_BIN(pipeline_), path, 1, vsink, asink);
}

// Going to NULL first stops the streaming threads before the object their callbacks point to goes
// away.
DvdHarness::~DvdHarness() {
  stop();
  gst_object_unref(bus_);
  gst_object_unref(pipeline_);
}

// Polls the state in 50 ms steps for up to 10 s and drains the bus in between, so an error posted
// while the pipeline starts ends the wait early. A render result that tests false fails at once.
bool DvdHarness::play() {
  if (!result_) return false;
  gst_element_set_state(pipeline_, GST_STATE_PLAYING);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    GstState state;
    gst_element_get_state(pipeline_, &state, nullptr, 50 * GST_MSECOND);
    if (state == GST_STATE_PLAYING) return true;
    pump(0);
    if (error_) return false;
  }
  return false;
}

// The event is always consumed: unreffed when there is no pad, otherwise handed to the push.
// Pushed on the video bin's sink pad, it travels upstream toward the source.
bool DvdHarness::sendNavigation(GstEvent* event) {
  GstPad* pad = videoSink_ ? gst_element_get_static_pad(videoSink_, "sink") : nullptr;
  if (!pad) {
    gst_event_unref(event);
    return false;
  }
  const bool ok = gst_pad_push_event(pad, event);
  gst_object_unref(pad);
  return ok;
}

// The destructor calls this too, so a test may stop early.
void DvdHarness::stop() {
  if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_NULL);
}

// Takes ownership of msg and unrefs it; returns true only for a parsed DVD element message that
// pred accepts. Every parsed event is appended to events_, matched or not.
bool DvdHarness::handle(GstMessage* msg, const std::function<bool(const DvdEvent&)>& pred) {
  bool matched = false;
  switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_ERROR: {
      GError* err = nullptr;
      gst_message_parse_error(msg, &err, nullptr);
      error_ = true;
      errorText_ = err ? err->message : "";
      g_clear_error(&err);
      break;
    }
    case GST_MESSAGE_EOS: eos_ = true; break;
    case GST_MESSAGE_ELEMENT:
      if (auto e = parseDvdEvent(msg)) {
        events_.push_back(*e);
        matched = pred && pred(*e);
      }
      break;
    default: break;
  }
  gst_message_unref(msg);
  return matched;
}

// Each pop waits at most 20 ms. Once error_ is set, from this wait or an earlier one, no further
// message is read and the result is false.
bool DvdHarness::waitFor(const std::function<bool(const DvdEvent&)>& pred, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The end of the stream does not end the wait: a command may start the disc again.
  while (std::chrono::steady_clock::now() < deadline && !error_) {
    GstMessage* msg = gst_bus_timed_pop(bus_, 20 * GST_MSECOND);
    if (msg && handle(msg, pred)) return true;
  }
  return false;
}

// Compares the whole seconds of the title time: 1:02:05 gives 3725. seconds is captured by
// reference, which lasts because waitFor returns before this function does.
bool DvdHarness::waitForTime(int seconds, int timeoutMs) {
  return waitFor(
      [&](const DvdEvent& e) {
        return e.type == EventType::CurrentTime && secondsOf(e) == seconds;
      },
      timeoutMs);
}

// eos_ is only ever set, so after the first end of stream every later call returns true at once;
// an error without an end of stream returns false.
bool DvdHarness::waitForEos(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline && !error_ && !eos_) {
    if (GstMessage* msg = gst_bus_timed_pop(bus_, 20 * GST_MSECOND)) handle(msg, nullptr);
  }
  return eos_;
}

// The do-while pops at least once, waiting up to 10 ms, so pump(0) in play still drains a message.
void DvdHarness::pump(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    GstMessage* msg = gst_bus_timed_pop(bus_, 10 * GST_MSECOND);
    if (msg) handle(msg, nullptr);
  } while (std::chrono::steady_clock::now() < deadline);
}

// Runs on a streaming thread and reads the negotiated caps for each buffer; without usable video
// caps the buffer is not copied and not counted. The whole mapped buffer is copied under
// frameLock_.
void DvdHarness::onVideo(GstElement*, GstBuffer* buffer, GstPad* pad, gpointer data) {
  auto* self = static_cast<DvdHarness*>(data);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  GstVideoInfo info;
  if (!caps || !gst_video_info_from_caps(&info, caps)) {
    if (caps) gst_caps_unref(caps);
    return;
  }
  gst_caps_unref(caps);
  self->width_ = GST_VIDEO_INFO_WIDTH(&info);
  self->height_ = GST_VIDEO_INFO_HEIGHT(&info);
  GstMapInfo map;
  if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    std::lock_guard lock(self->frameLock_);
    self->frame_.assign(map.data, map.data + map.size);
    gst_buffer_unmap(buffer, &map);
  }
  ++self->frames_;
}

// Every buffer is counted, with or without caps; the channel count changes only when the caps
// parse.
void DvdHarness::onAudio(GstElement*, GstBuffer*, GstPad* pad, gpointer data) {
  auto* self = static_cast<DvdHarness*>(data);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  GstAudioInfo info;
  if (caps && gst_audio_info_from_caps(&info, caps))
    self->channels_ = GST_AUDIO_INFO_CHANNELS(&info);
  if (caps) gst_caps_unref(caps);
  ++self->audioBuffers_;
}

// The offset is (y * width + x) * 4 for RGBx: width 720, x 10, y 2 give (1440 + 10) * 4 = 5800, so
// bytes 5800 to 5802 are returned. Without a frame or past its end, the result is -1 for each
// channel.
std::array<int, 3> DvdHarness::pixel(int x, int y) {
  std::lock_guard lock(frameLock_);
  const int w = width_.load();
  const std::size_t at = (std::size_t(y) * w + x) * 4;
  if (w <= 0 || at + 3 > frame_.size()) return {-1, -1, -1};
  return {frame_[at], frame_[at + 1], frame_[at + 2]};
}

}  // namespace kv::dvd::test
