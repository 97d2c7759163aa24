#pragma once
// The filter stages: bass and treble enhancers and the band-pass.

#include "audio/dsp/Biquad.h"
#include "audio/dsp/Stage.h"

namespace kv::audio {

// Adds amount / 1000 times a filtered copy to the signal: the bass enhancer adds the
// low-passed signal below its corner (190 Hz), the treble enhancer the high-passed signal above
// its corner (16 kHz). Amount 1000 gives +6 dB well inside the band, 2000 about +9.5 dB.
class EnhancerStage final : public Stage {
 public:
  enum class Kind { Bass, Treble };
  explicit EnhancerStage(Kind kind) : kind_(kind) {}
  void configure(const StreamShape& shape) override;
  void reset() override { filter_.reset(); }
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_ && amount_ > 0.0f; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  void design();
  Kind kind_;
  StreamShape shape_;
  Biquad filter_;
  bool enabled_ = false;
  float amount_ = 0.0f;
  double corner_ = 0.0;
};

// Passes the band between its low and high corner (each a second-order Butterworth slope).
class BandpassStage final : public Stage {
 public:
  void configure(const StreamShape& shape) override;
  void reset() override {
    highPass_.reset();
    lowPass_.reset();
  }
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  void design();
  StreamShape shape_;
  Biquad highPass_, lowPass_;
  bool enabled_ = false;
  double low_ = 500.0, high_ = 4000.0;
};

}  // namespace kv::audio
