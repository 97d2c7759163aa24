/*
 * Runs one interleaved delay ring shared by all channels. For each frame it first reads every
 * channel's delayed sample, then writes input plus feedback into the ring and mixes the output.
 */
#include "audio/dsp/Echo.h"

#include <algorithm>
#include <cmath>

namespace kv::audio {

void Echo::configure(const StreamShape& shape) {
  shape_ = shape;
  // Room for the longest delay at this rate plus two spare frames: 2000 ms at 48000 Hz gives 96002
  // frames.
  lineFrames_ = static_cast<std::size_t>(std::ceil(kMaxDelayMs / 1000.0 * shape.rate)) + 2;
  line_.assign(lineFrames_ * shape.channels, 0.0f);
  write_ = 0;
  for (int side = 0; side < 2; ++side)
    delayFrames_[side] =
        static_cast<std::size_t>(std::lround(delayMs_[side] * shape_.rate / 1000.0));
}

void Echo::reset() {
  std::fill(line_.begin(), line_.end(), 0.0f);
  write_ = 0;
}

void Echo::update(const ParamSnapshot& p) {
  enabled_ = p.flag(ParamId::EchoEnabled);
  feedback_ = float(p.get(ParamId::EchoFeedback) / 100.0);
  wet_ = float(p.get(ParamId::EchoWetDry) / 100.0);
  panDelay_ = p.flag(ParamId::EchoPanDelay);
  delayMs_[0] = p.get(ParamId::EchoLeft);
  delayMs_[1] = p.get(ParamId::EchoRight);
  // Delays are held in milliseconds, so their frame counts are worked out again whenever the rate
  // or a delay changes.
  for (int side = 0; side < 2; ++side)
    delayFrames_[side] =
        static_cast<std::size_t>(std::lround(delayMs_[side] * shape_.rate / 1000.0));
}

std::size_t Echo::process(float* block, std::size_t frames, std::size_t) {
  const int ch = shape_.channels;
  float delayed[kMaxChannels];
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = block + f * ch;
    for (int c = 0; c < ch; ++c) {
      const std::size_t d = delayFrames_[c & 1];
      // Delay 0 reads the sample written right now: the line holds the input itself.
      const std::size_t read = write_ >= d ? write_ - d : write_ + lineFrames_ - d;
      delayed[c] = d == 0 ? frame[c] : line_[read * ch + c];
    }
    for (int c = 0; c < ch; ++c) {
      // The partner channel is c ^ 1 (0 with 1, 2 with 3); an odd last channel with no partner
      // keeps its own feedback.
      const bool crosses = panDelay_ && (c ^ 1) < ch;
      const float back = delayFrames_[c & 1] == 0 ? 0.0f : delayed[crosses ? c ^ 1 : c];
      line_[write_ * ch + c] = frame[c] + feedback_ * back;
      frame[c] = (1.0f - wet_) * frame[c] + wet_ * delayed[c];
    }
    if (++write_ == lineFrames_) write_ = 0;
  }
  return frames;
}

}  // namespace kv::audio
