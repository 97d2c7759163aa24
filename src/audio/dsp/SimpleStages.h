#pragma once
// The gain and routing stages: phase inverter, amplifier, channel order and 3D surround.

#include "audio/dsp/Stage.h"

#include <array>

namespace kv::audio {

// Inverts the channels whose bit is set in "phase-invert".
class PhaseInvertStage final : public Stage {
 public:
  void configure(const StreamShape& shape) override { channels_ = shape.channels; }
  void reset() override {}
  void update(const ParamSnapshot& p) override { mask_ = p.integer(ParamId::PhaseInvert); }
  bool active() const override { return (mask_ & ((1 << channels_) - 1)) != 0; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  int channels_ = 2;
  int mask_ = 0;
};

// Linear gain on every channel: "preamp" / 15000.
class AmplifyStage final : public Stage {
 public:
  static constexpr double kUnity = 15000.0;
  void configure(const StreamShape& shape) override { channels_ = shape.channels; }
  void reset() override {}
  void update(const ParamSnapshot& p) override { gain_ = float(p.get(ParamId::Preamp) / kUnity); }
  bool active() const override { return gain_ != 1.0f; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  int channels_ = 2;
  float gain_ = 1.0f;
};

// Output channel i takes input channel order[i]; a source beyond the stream's channels keeps
// the channel's own data.
class ChannelOrderStage final : public Stage {
 public:
  void configure(const StreamShape& shape) override { channels_ = shape.channels; }
  void reset() override {}
  void update(const ParamSnapshot& p) override;
  bool active() const override;
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  int channels_ = 2;
  std::array<int, kMaxChannels> order_{0, 1, 2, 3, 4, 5, 6, 7};
};

// Stereo widening on the front pair: the side signal (L - R) / 2 is raised by
// 1 + 2 x volume / 10000 (volume 5000 doubles it), the mid signal is kept.
class Sound3dStage final : public Stage {
 public:
  void configure(const StreamShape& shape) override { channels_ = shape.channels; }
  void reset() override {}
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_ && channels_ >= 2 && sideGain_ != 1.0f; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;

 private:
  int channels_ = 2;
  bool enabled_ = false;
  float sideGain_ = 1.0f;
};

}  // namespace kv::audio
