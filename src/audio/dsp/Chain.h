#pragma once
// The audio chain: thirteen stages run in a fixed order on every PCM buffer.
//
//   1 waves reverb   2 phase invert   3 amplify        4 equaliser     5 speed (may resize)
//   6 channel order  7 3D surround    8 bass enhancer  9 treble        10 pitch (tonality)
//   11 echo          12 band-pass     13 I3DL2 environment reverb
//
// Integer input is converted to float for the stages and back with rounding and clipping.
// When no stage is active the buffer is copied unchanged (bit-exact). Parameters are set on
// params() from any thread and picked up at the start of the next buffer; process(), reset()
// and configure() are serialised by the chain itself. The pre-chain audio of the last 40 ms is
// kept for the visualisation (readTap, any thread).

#include "audio/dsp/Params.h"
#include "audio/dsp/PcmFormat.h"
#include "audio/dsp/Stage.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace kv::audio {

class SpeedStage;

class Chain {
 public:
  static constexpr int kStageCount = 13;
  static constexpr int kTapMs = 40;

  Chain();
  ~Chain();
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  ParamStore& params() { return params_; }
  const ParamStore& params() const { return params_; }

  // Returns false (and keeps passing audio through unchanged) for a format it cannot take.
  bool configure(const PcmFormat& format);
  PcmFormat format() const;
  // A flush: every stage forgets its history.
  void reset();
  // The rate of the segment being played (the player's flushing rate seek); the speed stage
  // resamples by speed / 1000 x rate.
  void setSegmentRate(double rate);
  double speedFactor() const;

  // Upper bound of process()'s output for `frames` input frames.
  static std::size_t maxOutputFrames(std::size_t frames);
  // Runs the chain from `in` to `out` (they may be the same buffer when out has room for
  // maxOutputFrames). Returns the number of frames written to `out` (at most outCapacity).
  std::size_t process(const void* in, std::size_t frames, void* out, std::size_t outCapacity);
  // At end of stream: what the stages still hold (the equaliser's and pitch stage's latency,
  // the resampler's rest), pushed out with silence. Call until it returns 0; reset() or
  // configure() starts a new stream.
  std::size_t drain(void* out, std::size_t outCapacity);
  bool anyStageActive();
  // How far the active stages delay the content, in seconds of output time (the equaliser's
  // block, the pitch stage's priming). The element moves its timestamps back by this much so
  // the audio stays with the video.
  double latencySeconds();

  // The latest pre-chain audio, interleaved float, oldest first (up to 40 ms).
  std::vector<float> readTap() const;

 private:
  bool refreshParams(bool force);
  std::size_t runFrom(int firstStage, std::size_t frames, std::size_t capacity);
  std::size_t heldInputFrames() const;
  void keepTap(const void* in, std::size_t frames);
  void ensureWork(std::size_t frames);

  ParamStore params_;
  ParamSnapshot snapshot_;
  std::uint64_t seenGeneration_ = 0;
  std::array<std::unique_ptr<Stage>, kStageCount> stages_;
  SpeedStage* speed_ = nullptr;
  std::atomic<double> segmentRate_{1.0};
  PcmFormat format_;
  bool configured_ = false;
  std::vector<float> work_;
  // Drain progress: silence still to feed (input frames); -1 before the drain starts.
  long long silenceLeft_ = -1;
  mutable std::mutex mutex_;

  mutable std::mutex tapMutex_;
  std::vector<float> tap_, tapScratch_;
  std::size_t tapFrames_ = 0, tapWrite_ = 0, tapFilled_ = 0;
  int tapChannels_ = 2;
};

}  // namespace kv::audio
