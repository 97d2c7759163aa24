#pragma once
// Whether a running graph still makes progress: sampled once a second with what the graph shows
// of itself (its position, the frames the video window received), it says when nothing moved for
// the limit while the graph was meant to play. A graph that prerolled but whose streams stopped
// (a demultiplexer waiting for a stream that never comes, a decoder that gave up without an
// error) would otherwise play forever without a picture, a sound or an end.

#include <cstdint>
#include <optional>

namespace kv::playback {

class ProgressWatch {
 public:
  explicit ProgressWatch(int limitSamples) : limit_(limitSamples) {}

  // A new run (or a seek, a speed change): the next sample starts counting afresh.
  void restart();
  // One sample. `playing`: the graph is meant to move (not paused by the user). Returns true
  // once, at the sample where the graph has stood still for the limit.
  bool sample(bool playing, std::optional<std::int64_t> positionNs, int framesShown);

 private:
  int limit_;
  int still_ = 0;
  bool reported_ = false;
  bool haveLast_ = false;
  std::optional<std::int64_t> lastPosition_;
  int lastFrames_ = 0;
};

// A stream that ended at `positionNs` of a file `durationNs` long ended early: more than 2 s and
// more than a tenth of the file were never played, as when a demultiplexer meets a damaged
// stretch it cannot find its way past and ends there.
bool endsEarly(std::int64_t positionNs, std::int64_t durationNs);

}  // namespace kv::playback
