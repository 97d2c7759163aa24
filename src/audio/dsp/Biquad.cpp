/*
 * Builds second-order low- and high-pass coefficients from the RBJ cookbook formulas, divided
 * through by a0 so that Biquad::tick can run them without it.
 */
#include "audio/dsp/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::audio {

namespace {
// Every term is divided by a0, which tick then treats as 1.
BiquadCoeffs normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}
}  // namespace

// Keeps a corner between 5 Hz and 0.45 × rate: a 16000 Hz corner at a 32000 Hz rate becomes 14400
// Hz.
double safeCorner(double freq, double rate) { return std::clamp(freq, 5.0, 0.45 * rate); }

BiquadCoeffs BiquadCoeffs::lowPass(double freq, double rate, double q) {
  const double w = 2 * std::numbers::pi * safeCorner(freq, rate) / rate;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

BiquadCoeffs BiquadCoeffs::highPass(double freq, double rate, double q) {
  const double w = 2 * std::numbers::pi * safeCorner(freq, rate) / rate;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

}  // namespace kv::audio
