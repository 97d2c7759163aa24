#include "visual/VisualAnalysis.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace kv::visual {

VisualKind visualKindOf(int visId) {
  if (visId == 1) return VisualKind::Waveform;
  if (visId == 3) return VisualKind::Spectrum;
  return VisualKind::None;
}

std::vector<float> mixChannels(std::span<const float> interleaved, int channels) {
  if (channels < 1) return {};
  const std::size_t frames = interleaved.size() / std::size_t(channels);
  std::vector<float> mono(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c)
      sum += interleaved[f * std::size_t(channels) + std::size_t(c)];
    mono[f] = sum / float(channels);
  }
  return mono;
}

std::vector<int> Waveform::analyse(std::span<const float> mono) const {
  const std::size_t count = std::min(mono.size(), std::size_t(std::max(numSamples, 0)));
  std::vector<int> values(count);
  const double span = maxY - minY;
  for (std::size_t i = 0; i < count; ++i) {
    const double s = std::clamp(double(mono[i]), -1.0, 1.0);
    values[i] = minY + int(std::lround((s + 1.0) / 2.0 * span));
  }
  return values;
}

struct Spectrum::Plan {
  float* in = nullptr;
  fftwf_complex* out = nullptr;
  fftwf_plan plan = nullptr;
  Plan() {
    in = fftwf_alloc_real(kFftSize);
    out = fftwf_alloc_complex(kFftSize / 2 + 1);
    plan = fftwf_plan_dft_r2c_1d(kFftSize, in, out, FFTW_ESTIMATE);
  }
  ~Plan() {
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
  }
};

Spectrum::Spectrum() : plan_(std::make_unique<Plan>()) {}
Spectrum::~Spectrum() = default;

std::vector<int> Spectrum::analyse(std::span<const float> mono) {
  float previous = 0;
  for (int i = 0; i < kFftSize; ++i) {
    const float x = i < int(mono.size()) ? mono[std::size_t(i)] : 0.0f;
    plan_->in[i] = x - kPreEmphasis * previous;  // lifts the highs the music has less of
    previous = x;
  }
  fftwf_execute(plan_->plan);
  std::vector<int> values(kBins);
  const double span = maxY - minY;
  for (int bin = 0; bin < kBins; ++bin) {
    const double re = plan_->out[bin][0], im = plan_->out[bin][1];
    // A full-scale sine fills half the points' worth of magnitude: that is 0 dB.
    const double magnitude = std::sqrt(re * re + im * im) / (kFftSize / 2.0);
    const double db = 20.0 * std::log10(std::max(magnitude, 1e-9));
    // No floor below: a bin quieter than the floor maps below MinY, so in silence the rings
    // sink out of sight instead of resting on the bottom edge.
    const double level = std::min((db - kFloorDb) / -kFloorDb, 1.0);
    values[std::size_t(bin)] = minY + int(std::lround(level * span));
  }
  return values;
}

}  // namespace kv::visual
