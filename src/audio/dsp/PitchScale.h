#pragma once
// Pitch change with the length kept ("tonality", permille), by SoundTouch. SoundTouch holds
// back some audio; the stage keeps the block length by starting its output with that much
// silence, so the audio runs a constant latency behind while the pitch is changed.

#include "audio/dsp/Stage.h"

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace kv::audio {

class PitchScale final : public Stage {
 public:
  PitchScale();
  ~PitchScale() override;
  void configure(const StreamShape& shape) override;
  void reset() override;
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_ && pitch_ != 1000; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;
  std::size_t latencyFrames() const override { return primedFrames_; }

 private:
  void restart();
  void grow(std::size_t minFrames);
  std::unique_ptr<soundtouch::SoundTouch> touch_;
  StreamShape shape_;
  bool enabled_ = false;
  int pitch_ = 1000;
  // Output waiting to be handed on: a ring of interleaved frames.
  std::vector<float> fifo_;
  std::size_t primedFrames_ = 0;
  std::size_t fifoCapacity_ = 0, fifoStart_ = 0, fifoFrames_ = 0;
};

}  // namespace kv::audio
