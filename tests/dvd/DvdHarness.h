#pragma once
// A real DVD pipeline for the tests: kvdvdsrc and its decoding chain from DvdGraphBuilder, with
// sinks that record what reached them (frame size, a pixel, audio channels) and the navigator
// events read from the bus in order.

#include "DvdEvents.h"
#include "DvdGraph.h"

#include <gst/gst.h>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kv::dvd::test {

// GStreamer initialised and our codec folder registered.
void ensureGst();

std::string discA();
std::string discB();
std::string discC();
// A copy of discA in a fresh folder, for tests that damage it.
std::string copyOfDiscA(const std::string& hint);

class DvdHarness {
 public:
  // sync: sinks follow the clock (only where timing is measured).
  explicit DvdHarness(const std::string& path, bool sync = false);
  ~DvdHarness();

  RenderCode renderResult() const { return result_.code; }
  const RenderStatus& status() const { return result_.status; }
  INavigator* nav() const { return builder_.navigator(); }
  GstElement* source() const { return builder_.source(); }

  bool play();  // to PLAYING; false on error or timeout
  // An event from the video window (pointer, keys), sent upstream from the video sink.
  bool sendNavigation(GstEvent* event);
  void stop();

  // Pumps the bus until pred accepts an event; false on timeout or error.
  bool waitFor(const std::function<bool(const DvdEvent&)>& pred, int timeoutMs = 8000);
  bool waitForTime(int seconds, int timeoutMs = 8000);  // a current-time event of that second
  bool waitForEos(int timeoutMs = 8000);
  void pump(int ms);  // reads the bus for a while
  const std::vector<DvdEvent>& events() const { return events_; }
  void clearEvents() { events_.clear(); }
  bool sawError() const { return error_; }
  std::string errorText() const { return errorText_; }

  int frames() const { return frames_.load(); }
  int width() const { return width_.load(); }
  int height() const { return height_.load(); }
  int audioChannels() const { return channels_.load(); }
  int audioBuffers() const { return audioBuffers_.load(); }
  // RGB of a pixel in the latest frame.
  std::array<int, 3> pixel(int x, int y);

 private:
  bool handle(GstMessage* msg, const std::function<bool(const DvdEvent&)>& pred);
  static void onVideo(GstElement*, GstBuffer*, GstPad*, gpointer self);
  static void onAudio(GstElement*, GstBuffer*, GstPad*, gpointer self);

  GstElement* pipeline_ = nullptr;
  GstElement* videoSink_ = nullptr;
  GstBus* bus_ = nullptr;
  DvdGraphBuilder builder_;
  RenderResult result_;
  std::vector<DvdEvent> events_;
  bool error_ = false;
  bool eos_ = false;
  std::string errorText_;
  std::atomic<int> frames_{0}, width_{0}, height_{0}, channels_{0}, audioBuffers_{0};
  std::mutex frameLock_;
  std::vector<std::uint8_t> frame_;
};

// Title-relative seconds of a time event.
inline int secondsOf(const DvdEvent& e) {
  return e.time.hours * 3600 + e.time.minutes * 60 + e.time.seconds;
}

}  // namespace kv::dvd::test
