/*
 * Builds interleaved test tones and measures mono signals taken from them. sine fills a block, and
 * channel pulls one channel's frames out of it. The other functions measure level, the amplitude
 * at a known frequency, the strongest frequency, or the reverberation time of an impulse response.
 * The functions share no state.
 */
#include "Signal.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::audio::test {

std::vector<float> sine(int rate, int channels, std::size_t frames, double freq, double amplitude) {
  std::vector<float> out(frames * channels);
  for (std::size_t f = 0; f < frames; ++f) {
    const float v = float(amplitude * std::sin(2 * std::numbers::pi * freq * double(f) / rate));
    for (int c = 0; c < channels; ++c) out[f * channels + c] = v;
  }
  return out;
}

std::vector<float> channel(const std::vector<float>& block, int channels, int c, std::size_t from,
                           std::size_t to) {
  // Clamps the end to the number of whole frames, so the default end means the last frame; a from
  // at or past that end gives an empty vector.
  to = std::min(to, block.size() / channels);
  std::vector<float> out;
  for (std::size_t f = from; f < to; ++f) out.push_back(block[f * channels + c]);
  return out;
}

double rms(const std::vector<float>& mono) {
  double sum = 0;
  for (float v : mono) sum += double(v) * v;
  return mono.empty() ? 0.0 : std::sqrt(sum / mono.size());
}

double amplitudeAt(const std::vector<float>& mono, int rate, double freq) {
  const std::size_t n = mono.size();
  double re = 0, im = 0, windowSum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
    const double phase = 2 * std::numbers::pi * freq * double(i) / rate;
    re += w * mono[i] * std::cos(phase);
    im -= w * mono[i] * std::sin(phase);
    windowSum += w;
  }
  // Doubling and dividing by the window sum turns the correlation into the sine's amplitude: a
  // sine of amplitude 0.5 at freq gives about 0.5.
  return 2 * std::hypot(re, im) / windowSum;
}

double peakFrequency(const std::vector<float>& mono, int rate) {
  const int n = int(mono.size());
  std::vector<float> in(n);
  for (int i = 0; i < n; ++i)
    in[i] = mono[i] * float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1)));
  std::vector<fftwf_complex> out(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
  fftwf_execute(plan);
  fftwf_destroy_plan(plan);
  std::vector<double> mag(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) mag[k] = std::hypot(out[k][0], out[k][1]);
  // Bins 0 and n/2 are skipped, so the peak bin always has a neighbour on each side for the
  // interpolation.
  const int k = int(std::max_element(mag.begin() + 1, mag.end() - 1) - mag.begin());
  const double a = std::log(mag[k - 1] + 1e-12), b = std::log(mag[k] + 1e-12),
               c = std::log(mag[k + 1] + 1e-12);
  // Parabola through the log magnitudes of the three bins: a=1, b=2, c=1.5 gives
  // 0.5*(-0.5)/(-1.5)=0.167, so the peak lies at k+0.167 bins.
  const double offset = 0.5 * (a - c) / (a - 2 * b + c);
  return (k + offset) * rate / n;
}

double toDb(double ratio) { return 20.0 * std::log10(ratio); }

double decayTime(const std::vector<float>& ir, int rate) {
  std::vector<double> energy(ir.size());
  double sum = 0;
  // Backward sum: energy[i] is the energy from sample i to the end, so energy[0] is the total and
  // the curve never rises.
  for (std::size_t i = ir.size(); i-- > 0;) {
    sum += double(ir[i]) * ir[i];
    energy[i] = sum;
  }
  const double total = energy.front();
  std::size_t at5 = 0, at25 = 0;
  for (std::size_t i = 0; i < energy.size(); ++i) {
    const double db = 10 * std::log10(energy[i] / total + 1e-30);
    if (!at5 && db <= -5) at5 = i;
    if (db <= -25) {
      at25 = i;
      break;
    }
  }
  if (!at5 || !at25) return 0.0;
  // 20 dB is measured and multiplied by 3 for 60 dB: marks 0.1 s apart give 0.3 s.
  return 3.0 * double(at25 - at5) / rate;
}

}  // namespace kv::audio::test
