#pragma once
// The video window's sink end: an appsink that takes YUY2 (what the effect filter gives) or BGRx
// frames and hands each to whoever displays them; without a display it keeps the last frame.
// No Qt Gui here: the widget converts the frame while painting it. A frame keeps the sink's
// buffer mapped instead of copying it, so a picture costs no extra pass on its way to the window.

#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace kv::playback {

struct VideoFrame {
  VideoFrame() = default;
  VideoFrame(const VideoFrame&) = delete;
  VideoFrame& operator=(const VideoFrame&) = delete;
  ~VideoFrame();

  int width = 0;
  int height = 0;
  int parNumerator = 1;  // pixel aspect ratio of the caps
  int parDenominator = 1;
  std::int64_t timestampNs = -1;
  std::int64_t durationNs = -1;
  // The picture as the sink took it (format, planes, strides), mapped for reading.
  const GstVideoFrame& mapped() const { return mapped_; }

 private:
  friend class FrameStore;
  GstVideoFrame mapped_{};  // keeps the buffer mapped (and referenced) while the frame lives
  bool isMapped_ = false;
};

using FrameCallback = std::function<void(std::shared_ptr<const VideoFrame>)>;
// Closed-caption bytes a frame carries (CEA-708 cc_data triplets), on the streaming thread.
using CaptionCallback = std::function<void(const std::uint8_t* data, std::size_t size)>;

class FrameStore {
 public:
  // Called on the video streaming thread.
  void take(GstSample* sample);
  std::shared_ptr<const VideoFrame> last() const;
  int frameCount() const { return count_.load(); }
  void reset();
  // Runs on the streaming thread; the receiver queues the frame to its own thread.
  void setCallback(FrameCallback callback);
  // Called for every frame whose decoder attached closed captions.
  void setCaptionCallback(CaptionCallback callback);

 private:
  mutable std::mutex lock_;
  std::shared_ptr<const VideoFrame> last_;
  FrameCallback callback_;
  CaptionCallback captionCallback_;
  std::atomic<int> count_{0};
};

// The sinks the environment chooses, so tests and scripts can run without devices:
//   KORVANEDVD_AUDIO_SINK  audio sink factory (default autoaudiosink)
//   KORVANEDVD_VIDEO_SINK  video sink factory replacing the frame sink (default: frame sink)
//   KORVANEDVD_SINK_SYNC   "0": sinks do not wait for the clock (play as fast as possible)
GstElement* makeAudioSink();
// The frame sink (appsink, YUY2 or BGRx) feeding `store`, or the factory the environment names.
GstElement* makeVideoSink(FrameStore& store);
bool sinksSynchronised();

}  // namespace kv::playback
