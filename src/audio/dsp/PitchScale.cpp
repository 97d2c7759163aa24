#include "audio/dsp/PitchScale.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cstring>

namespace kv::audio {

namespace {
constexpr std::size_t kInitialFifoFrames = 32768;
}

PitchScale::PitchScale() : touch_(std::make_unique<soundtouch::SoundTouch>()) {}
PitchScale::~PitchScale() = default;

void PitchScale::configure(const StreamShape& shape) {
  shape_ = shape;
  fifoCapacity_ = kInitialFifoFrames;
  fifo_.assign(fifoCapacity_ * shape.channels, 0.0f);
  touch_->setChannels(static_cast<unsigned>(shape.channels));
  touch_->setSampleRate(static_cast<unsigned>(shape.rate));
  // The quick overlap search costs about a third of the full one and is not audible at the
  // pitch range used here (0.5 .. 1.5).
  touch_->setSetting(SETTING_USE_QUICKSEEK, 1);
  restart();
}

void PitchScale::reset() { restart(); }

void PitchScale::restart() {
  touch_->clear();
  touch_->setPitch(pitch_ / 1000.0);
  // Prime with the latency SoundTouch reports plus a little slack: measured over block sizes
  // 256..4096 and pitches 0.5..1.5, its output never falls further behind than that latency.
  const auto latency = static_cast<std::size_t>(touch_->getSetting(SETTING_INITIAL_LATENCY));
  fifoStart_ = 0;
  fifoFrames_ = std::min(fifoCapacity_ / 2, latency + 512);
  primedFrames_ = fifoFrames_;
  std::fill(fifo_.begin(), fifo_.end(), 0.0f);
}

void PitchScale::update(const ParamSnapshot& p) {
  const bool wasActive = active();
  enabled_ = p.flag(ParamId::TonalityEnabled);
  const int pitch = p.integer(ParamId::Tonality);
  if (pitch != pitch_) {
    pitch_ = pitch;
    touch_->setPitch(pitch_ / 1000.0);
  }
  if (active() && !wasActive) restart();
}

std::size_t PitchScale::process(float* block, std::size_t frames, std::size_t) {
  const int ch = shape_.channels;
  if (frames * 2 + fifoFrames_ > fifoCapacity_) grow(frames * 2 + fifoFrames_);
  touch_->putSamples(block, static_cast<unsigned>(frames));
  // Move what SoundTouch has ready into the ring.
  for (;;) {
    const std::size_t writePos = (fifoStart_ + fifoFrames_) % fifoCapacity_;
    const std::size_t room = std::min(fifoCapacity_ - fifoFrames_, fifoCapacity_ - writePos);
    if (room == 0) break;
    const unsigned got = touch_->receiveSamples(&fifo_[writePos * ch], static_cast<unsigned>(room));
    fifoFrames_ += got;
    if (got < room) break;
  }
  // Hand on exactly `frames` frames; a shortfall (only after a stall) becomes silence.
  std::size_t done = 0;
  while (done < frames && fifoFrames_ > 0) {
    const std::size_t run = std::min({frames - done, fifoFrames_, fifoCapacity_ - fifoStart_});
    std::memcpy(block + done * ch, &fifo_[fifoStart_ * ch], run * ch * sizeof(float));
    fifoStart_ = (fifoStart_ + run) % fifoCapacity_;
    fifoFrames_ -= run;
    done += run;
  }
  if (done < frames) std::memset(block + done * ch, 0, (frames - done) * ch * sizeof(float));
  return frames;
}

}  // namespace kv::audio

namespace kv::audio {

void PitchScale::grow(std::size_t minFrames) {
  // Rare (only for unusually long buffers): unroll the ring into a larger one.
  const int ch = shape_.channels;
  std::vector<float> larger(minFrames * 2 * ch, 0.0f);
  for (std::size_t i = 0; i < fifoFrames_; ++i)
    std::memcpy(&larger[i * ch], &fifo_[((fifoStart_ + i) % fifoCapacity_) * ch],
                ch * sizeof(float));
  fifo_ = std::move(larger);
  fifoCapacity_ = minFrames * 2;
  fifoStart_ = 0;
}

}  // namespace kv::audio
