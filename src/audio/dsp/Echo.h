#pragma once
// Echo with separate left and right delays, feedback and a wet/dry mix. Even channels use the
// left delay, odd channels the right one. Each channel has a delay line fed with its input plus
// feedback x the line's delayed output; with pan delay on, the feedback of a left/right pair
// crosses over, so repeats alternate between the sides. Output = (1 - wet) x dry + wet x delayed.

#include "audio/dsp/Stage.h"

#include <vector>

namespace kv::audio {

class Echo final : public Stage {
 public:
  static constexpr double kMaxDelayMs = 2000.0;
  void configure(const StreamShape& shape) override;
  void reset() override;
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  StreamShape shape_;
  bool enabled_ = false;
  bool panDelay_ = true;
  float feedback_ = 0.0f, wet_ = 0.5f;
  double delayMs_[2] = {0.0, 0.0};
  std::size_t delayFrames_[2] = {0, 0};
  std::vector<float> line_;  // interleaved ring, lineFrames_ frames
  std::size_t lineFrames_ = 1, write_ = 0;
};

}  // namespace kv::audio
