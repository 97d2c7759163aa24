#pragma once
// Second-order IIR sections (RBJ audio-EQ cookbook), one state per channel.

#include "audio/dsp/Params.h"

#include <array>

namespace kv::audio {

struct BiquadCoeffs {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  static BiquadCoeffs lowPass(double freq, double rate, double q = 0.7071067811865476);
  static BiquadCoeffs highPass(double freq, double rate, double q = 0.7071067811865476);
};

class Biquad {
 public:
  void setCoeffs(const BiquadCoeffs& c) { c_ = c; }
  void reset() { state_ = {}; }
  // Transposed direct form II, per channel.
  float tick(float x, int channel) {
    State& s = state_[channel];
    const double y = c_.b0 * x + s.z1;
    s.z1 = c_.b1 * x - c_.a1 * y + s.z2;
    s.z2 = c_.b2 * x - c_.a2 * y;
    return static_cast<float>(y);
  }

 private:
  struct State {
    double z1 = 0, z2 = 0;
  };
  BiquadCoeffs c_;
  std::array<State, kMaxChannels> state_{};
};

// A corner frequency kept below Nyquist, so a 16 kHz corner still works at 32 kHz.
double safeCorner(double freq, double rate);

}  // namespace kv::audio
