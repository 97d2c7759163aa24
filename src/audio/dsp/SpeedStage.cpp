#include "audio/dsp/SpeedStage.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::audio {

SpeedStage::~SpeedStage() { destroy(); }

void SpeedStage::destroy() {
  if (soxr_) soxr_delete(soxr_);
  soxr_ = nullptr;
  builtFactor_ = 0.0;
}

void SpeedStage::configure(const StreamShape& shape) {
  shape_ = shape;
  destroy();
}

void SpeedStage::reset() {
  if (soxr_) soxr_clear(soxr_);
  destroy();
}

void SpeedStage::update(const ParamSnapshot& p) {
  permille_ = p.get(ParamId::Speed);
  recompute();
}

void SpeedStage::setSegmentRate(double rate) {
  segmentRate_ = rate > 0 ? rate : 1.0;
  recompute();
}

void SpeedStage::recompute() {
  factor_ = std::clamp(permille_ / 1000.0 * segmentRate_, kMinFactor, kMaxFactor);
  // Bypassed at 1: whatever the resampler still holds is from before, never to be played.
  if (factor_ == 1.0) stale_ = true;
}

std::size_t SpeedStage::maxOutputFrames(std::size_t frames) {
  return static_cast<std::size_t>(std::ceil(frames / kMinFactor)) + 256;
}

std::size_t SpeedStage::process(float* block, std::size_t frames, std::size_t capacityFrames) {
  // Nothing in, nothing out: the resampler keeps what it holds for the next block (an empty
  // input would also be read as the end of the stream).
  if (frames == 0 || capacityFrames == 0) return 0;
  if (stale_) {
    destroy();
    stale_ = false;
  }
  if (!soxr_ || builtFactor_ != factor_) {
    // A new factor starts a new resampler: a speed change is a user action, and a short
    // restart of the filter history is inaudible next to the jump in pitch.
    destroy();
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(factor_ * shape_.rate, shape_.rate, shape_.channels, &error, &io, &quality,
                        nullptr);
    if (error || !soxr_) {
      soxr_ = nullptr;
      return frames;  // leave the audio as it is rather than lose it
    }
    builtFactor_ = factor_;
  }
  const std::size_t samples = frames * shape_.channels;
  if (input_.size() < samples) input_.resize(samples);  // grows only for a larger block
  std::memcpy(input_.data(), block, samples * sizeof(float));
  std::size_t used = 0, produced = 0;
  soxr_process(soxr_, input_.data(), frames, &used, block, capacityFrames, &produced);
  return produced;
}

std::size_t SpeedStage::drain(float* block, std::size_t capacityFrames) {
  if (!soxr_) return 0;
  std::size_t produced = 0;
  soxr_process(soxr_, nullptr, 0, nullptr, block, capacityFrames, &produced);
  // A drained resampler takes no more input (libsoxr crashes on it): start afresh next time.
  stale_ = true;
  return produced;
}

}  // namespace kv::audio
