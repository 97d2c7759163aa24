/*
 * Per-frame work of the gain and routing stages: each walks the interleaved block in place using
 * the channel count from configure and the values from update, and returns the frame count
 * unchanged.
 */
#include "audio/dsp/SimpleStages.h"

namespace kv::audio {

std::size_t PhaseInvertStage::process(float* block, std::size_t frames, std::size_t) {
  for (int c = 0; c < channels_; ++c) {
    // Bit c selects channel c; mask 5 inverts channels 0 and 2.
    if (!(mask_ & (1 << c))) continue;
    for (std::size_t f = 0; f < frames; ++f) block[f * channels_ + c] = -block[f * channels_ + c];
  }
  return frames;
}

std::size_t AmplifyStage::process(float* block, std::size_t frames, std::size_t) {
  const std::size_t n = frames * channels_;
  for (std::size_t i = 0; i < n; ++i) block[i] *= gain_;
  return frames;
}

void ChannelOrderStage::update(const ParamSnapshot& p) {
  for (int i = 0; i < kMaxChannels; ++i) order_[i] = p.integer(ParamId::ChannelOrder, i);
}

bool ChannelOrderStage::active() const {
  // A source at or beyond channels_ leaves the channel as it is, so only an in-range different
  // source counts.
  for (int i = 0; i < channels_; ++i)
    if (order_[i] != i && order_[i] < channels_) return true;
  return false;
}

std::size_t ChannelOrderStage::process(float* block, std::size_t frames, std::size_t) {
  float in[kMaxChannels];
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = block + f * channels_;
    // The frame is copied first so a swap such as order 1,0 reads the original samples.
    for (int c = 0; c < channels_; ++c) in[c] = frame[c];
    for (int c = 0; c < channels_; ++c) frame[c] = order_[c] < channels_ ? in[order_[c]] : in[c];
  }
  return frames;
}

void Sound3dStage::update(const ParamSnapshot& p) {
  enabled_ = p.flag(ParamId::SurroundEnabled);
  // Volume 5000 gives 1 + 10000 / 10000 = 2.
  sideGain_ = float(1.0 + 2.0 * p.get(ParamId::SurroundVolume) / 10000.0);
}

std::size_t Sound3dStage::process(float* block, std::size_t frames, std::size_t) {
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = block + f * channels_;
    // Only channels 0 and 1 change; sideGain_ 1 rebuilds them exactly.
    const float mid = 0.5f * (frame[0] + frame[1]);
    const float side = 0.5f * (frame[0] - frame[1]) * sideGain_;
    frame[0] = mid + side;
    frame[1] = mid - side;
  }
  return frames;
}

}  // namespace kv::audio
