#pragma once
// The two reverbs, both on one feedback-delay-network core.
//
// FdnCore: eight delay lines (29.7 .. 67.3 ms, scaled by the density) mixed by a Householder
// matrix, so the loop is lossless and the decay comes only from each line's gain
// g = 10^(-3 d / T) for a line of d seconds: the tail falls by 60 dB in T seconds. A one-pole
// low-pass in each line makes the decay at the high-frequency reference T x ratio. Two
// all-passes diffuse the input. The wet output is a decorrelated stereo pair; in a stream of
// more channels even channels take the left, odd channels the right.

#include "audio/dsp/Stage.h"

#include <array>
#include <vector>

namespace kv::audio {

class FdnCore {
 public:
  static constexpr int kLines = 8;
  void configure(int rate);
  void reset();
  // decay: seconds to -60 dB at low frequencies; hfRatio: the decay at hfReference relative to
  // that; density 0..1 shortens the lines; diffusion 0..1 sets the input all-pass strength.
  void setShape(double decay, double hfRatio, double hfReference, double density, double diffusion);
  void tick(float in, float& left, float& right);

 private:
  struct Line {
    std::vector<float> data;
    std::size_t length = 1, pos = 0;
    float gain = 0.0f, damp = 0.0f, lowState = 0.0f;
  };
  struct AllPass {
    std::vector<float> data;
    std::size_t pos = 0;
    float tick(float x, float g);
  };
  int rate_ = 48000;
  std::array<Line, kLines> lines_;
  std::array<AllPass, 2> diffusers_;
  float diffusion_ = 0.7f;
};

// The waves reverb ("space"): reverb time in ms and the high-frequency ratio; the wet signal is
// added to the dry one at -10 dB.
class WavesReverb final : public Stage {
 public:
  void configure(const StreamShape& shape) override;
  void reset() override { core_.reset(); }
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  StreamShape shape_;
  FdnCore core_;
  bool enabled_ = false;
  double time_ = 1500.0, hfRatio_ = 0.001;
};

// The I3DL2 environment reverb: room and room-HF levels on the input, early reflections at the
// reflections delay, the late tail (FdnCore) after the reverb delay, all in millibels and
// seconds as I3DL2 defines them. The rolloff factor and the quality are accepted and stored;
// with no source distance the rolloff has nothing to act on, and every quality runs the same
// eight lines.
class I3dl2Reverb final : public Stage {
 public:
  void configure(const StreamShape& shape) override;
  void reset() override;
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  void applyShape();
  StreamShape shape_;
  FdnCore core_;
  bool enabled_ = false;
  std::array<double, 13> values_{};
  float roomGain_ = 0, roomHfDamp_ = 0, reflectionsGain_ = 0, reverbGain_ = 0;
  std::array<std::size_t, 4> reflectionTaps_{};
  std::size_t lateTap_ = 0;
  std::vector<float> predelay_;
  std::size_t predelayPos_ = 0;
  float roomHfState_ = 0.0f;
};

// One-pole low-pass coefficient with gain 1 at DC and `ratio` (0..1) at `freq`.
float onePoleForGain(double ratio, double freq, int rate);

}  // namespace kv::audio
