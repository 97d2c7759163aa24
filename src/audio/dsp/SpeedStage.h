#pragma once
// Playback speed by resampling, like a tape: at factor s the output holds 1/s times the frames
// and every frequency is scaled by s. The factor is "speed" / 1000 times the segment rate the
// element consumes; at exactly 1 the stage is bypassed. Resampling is libsoxr (high quality).

#include "audio/dsp/Stage.h"

#include <vector>

typedef struct soxr* soxr_t;

namespace kv::audio {

class SpeedStage final : public Stage {
 public:
  ~SpeedStage() override;
  void configure(const StreamShape& shape) override;
  void reset() override;
  void update(const ParamSnapshot& p) override;
  bool active() const override { return factor_ != 1.0; }
  std::size_t process(float* block, std::size_t frames, std::size_t capacityFrames) override;

  void setSegmentRate(double rate);
  double factor() const { return factor_; }
  // Frames still inside the resampler at end of stream; written to `block`.
  std::size_t drain(float* block, std::size_t capacityFrames);
  // Upper bound of the frames one call can return for `frames` input frames.
  static std::size_t maxOutputFrames(std::size_t frames);

  static constexpr double kMinFactor = 0.2;
  static constexpr double kMaxFactor = 8.0;

 private:
  void recompute();
  void destroy();
  StreamShape shape_;
  double permille_ = 1000.0;
  double segmentRate_ = 1.0;
  double factor_ = 1.0;
  double builtFactor_ = 0.0;
  bool stale_ = false;
  soxr_t soxr_ = nullptr;
  std::vector<float> input_;
};

}  // namespace kv::audio
