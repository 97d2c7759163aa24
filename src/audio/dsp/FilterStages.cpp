/*
 * Implements the enhancers and the band-pass on Biquad sections. update() reads the parameters and
 * redesigns only when a corner moves. process() filters each sample in place, with one filter
 * state per channel.
 */
#include "audio/dsp/FilterStages.h"

namespace kv::audio {

void EnhancerStage::configure(const StreamShape& shape) {
  shape_ = shape;
  design();
  filter_.reset();
}

void EnhancerStage::update(const ParamSnapshot& p) {
  const bool bass = kind_ == Kind::Bass;
  enabled_ = p.flag(bass ? ParamId::BassEnabled : ParamId::TrebleEnabled);
  amount_ = float(p.get(bass ? ParamId::Bass : ParamId::Treble) / 1000.0);
  const double corner = p.get(bass ? ParamId::BassFrequency : ParamId::TrebleFrequency);
  if (corner != corner_) {
    corner_ = corner;
    design();
  }
}

void EnhancerStage::design() {
  // Until a positive corner arrives, the filter keeps its default identity coefficients (b0 = 1)
  // and returns its input.
  if (corner_ <= 0) return;
  filter_.setCoeffs(kind_ == Kind::Bass ? BiquadCoeffs::lowPass(corner_, shape_.rate)
                                        : BiquadCoeffs::highPass(corner_, shape_.rate));
}

std::size_t EnhancerStage::process(float* block, std::size_t frames, std::size_t) {
  const int ch = shape_.channels;
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < ch; ++c) {
      float& s = block[f * ch + c];
      // Amount 1.0 doubles the in-band content, about +6 dB.
      s += amount_ * filter_.tick(s, c);
    }
  return frames;
}

void BandpassStage::configure(const StreamShape& shape) {
  shape_ = shape;
  design();
  reset();
}

void BandpassStage::update(const ParamSnapshot& p) {
  enabled_ = p.flag(ParamId::BandpassEnabled);
  const double low = p.get(ParamId::BandpassLow), high = p.get(ParamId::BandpassHigh);
  if (low != low_ || high != high_) {
    low_ = low;
    high_ = high;
    design();
  }
}

void BandpassStage::design() {
  // The high-pass sits at the low corner and the low-pass at the high corner; in series they pass
  // 500 to 4000 Hz with the defaults.
  highPass_.setCoeffs(BiquadCoeffs::highPass(low_, shape_.rate));
  lowPass_.setCoeffs(BiquadCoeffs::lowPass(high_, shape_.rate));
}

std::size_t BandpassStage::process(float* block, std::size_t frames, std::size_t) {
  const int ch = shape_.channels;
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < ch; ++c) {
      float& s = block[f * ch + c];
      s = lowPass_.tick(highPass_.tick(s, c), c);
    }
  return frames;
}

}  // namespace kv::audio
