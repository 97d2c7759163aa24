#pragma once
// The video window's sink end: an appsink that takes BGRx frames and hands each to whoever
// displays them; without a display it keeps the last frame. No Qt Gui here: the widget turns
// the frame into a picture.

#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kv::playback {

struct VideoFrame {
  int width = 0;
  int height = 0;
  int stride = 0;        // bytes per row
  int parNumerator = 1;  // pixel aspect ratio of the caps
  int parDenominator = 1;
  std::int64_t timestampNs = -1;
  std::int64_t durationNs = -1;
  std::vector<std::uint8_t> bgrx;  // height x stride bytes, B G R x per pixel
};

using FrameCallback = std::function<void(std::shared_ptr<const VideoFrame>)>;

class FrameStore {
 public:
  // Called on the video streaming thread.
  void take(GstSample* sample);
  std::shared_ptr<const VideoFrame> last() const;
  int frameCount() const { return count_.load(); }
  void reset();
  // Runs on the streaming thread; the receiver queues the frame to its own thread.
  void setCallback(FrameCallback callback);

 private:
  mutable std::mutex lock_;
  std::shared_ptr<const VideoFrame> last_;
  FrameCallback callback_;
  std::atomic<int> count_{0};
};

// The sinks the environment chooses, so tests and scripts can run without devices:
//   KORVANEDVD_AUDIO_SINK  audio sink factory (default autoaudiosink)
//   KORVANEDVD_VIDEO_SINK  video sink factory replacing the frame sink (default: frame sink)
//   KORVANEDVD_SINK_SYNC   "0": sinks do not wait for the clock (play as fast as possible)
GstElement* makeAudioSink();
// The frame sink (appsink, BGRx) feeding `store`, or the factory the environment names.
GstElement* makeVideoSink(FrameStore& store);
bool sinksSynchronised();

}  // namespace kv::playback
