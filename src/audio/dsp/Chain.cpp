/*
 * Runs each block through thirteen stages under one mutex. process() refreshes the stage
 * parameters from the store, converts the block into the float work buffer, runs every active
 * stage in turn and converts back. drain() later pushes silence and the resampler's rest through
 * the same stages. Until a valid format is configured, or while no stage is active, blocks are
 * copied through unchanged. A second mutex guards the tap ring, so readTap can run on another
 * thread while audio flows.
 */
#include "audio/dsp/Chain.h"

#include "audio/dsp/Echo.h"
#include "audio/dsp/Equalizer.h"
#include "audio/dsp/FilterStages.h"
#include "audio/dsp/PitchScale.h"
#include "audio/dsp/Reverb.h"
#include "audio/dsp/SimpleStages.h"
#include "audio/dsp/SpeedStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::audio {

namespace {
// Position of the speed stage in stages_: stages before it work in input time, stages after it in
// output time.
constexpr int kSpeedIndex = 4;
}

Chain::Chain() {
  // The raw pointer is taken before the unique_ptr moves into the array, which then owns the
  // stage.
  auto speed = std::make_unique<SpeedStage>();
  speed_ = speed.get();
  stages_ = {std::make_unique<WavesReverb>(),
             std::make_unique<PhaseInvertStage>(),
             std::make_unique<AmplifyStage>(),
             std::make_unique<Equalizer>(),
             std::move(speed),
             std::make_unique<ChannelOrderStage>(),
             std::make_unique<Sound3dStage>(),
             std::make_unique<EnhancerStage>(EnhancerStage::Kind::Bass),
             std::make_unique<EnhancerStage>(EnhancerStage::Kind::Treble),
             std::make_unique<PitchScale>(),
             std::make_unique<Echo>(),
             std::make_unique<BandpassStage>(),
             std::make_unique<I3dl2Reverb>()};
  // Runs with the default-constructed format; if that format is not valid, the chain stays
  // unconfigured and passes audio through.
  configure(format_);
}

Chain::~Chain() = default;

bool Chain::configure(const PcmFormat& format) {
  std::lock_guard lock(mutex_);
  if (!format.valid()) {
    format_ = format;  // kept so a refused stream still passes through with its own layout
    configured_ = false;
    return false;
  }
  format_ = format;
  const StreamShape shape{format.rate, format.channels};
  for (auto& stage : stages_) stage->configure(shape);
  // The stages first learn the new shape, then take a forced parameter update so their filters are
  // designed for the new rate, then clear any history left from the old stream.
  refreshParams(true);
  for (auto& stage : stages_) stage->reset();
  silenceLeft_ = -1;
  configured_ = true;
  {
    std::lock_guard tapLock(tapMutex_);
    // At 48000 Hz this is 48000 × 40 / 1000 = 1920 frames of tap.
    tapFrames_ = std::size_t(format.rate) * kTapMs / 1000;
    tap_.assign(tapFrames_ * format.channels, 0.0f);
    tapWrite_ = tapFilled_ = 0;
    tapChannels_ = format.channels;
  }
  return true;
}

PcmFormat Chain::format() const {
  std::lock_guard lock(mutex_);
  return format_;
}

void Chain::reset() {
  std::lock_guard lock(mutex_);
  for (auto& stage : stages_) stage->reset();
  silenceLeft_ = -1;
}

void Chain::setSegmentRate(double rate) { segmentRate_.store(rate > 0 ? rate : 1.0); }

double Chain::speedFactor() const {
  std::lock_guard lock(mutex_);
  // For example, Speed 1500 with a segment rate of 2 asks for 3.0, which is then held within the
  // speed stage's limits.
  return std::clamp(params_.get(ParamId::Speed) / 1000.0 * segmentRate_.load(),
                    SpeedStage::kMinFactor, SpeedStage::kMaxFactor);
}

std::size_t Chain::maxOutputFrames(std::size_t frames) {
  return SpeedStage::maxOutputFrames(frames);
}

bool Chain::refreshParams(bool force) {
  // Zeroing the seen generation makes the store hand out a fresh snapshot, and force updates the
  // stages even if nothing changed.
  if (force) seenGeneration_ = 0;
  if (!params_.snapshotIfChanged(snapshot_, seenGeneration_) && !force) return false;
  for (auto& stage : stages_) stage->update(snapshot_);
  return true;
}

bool Chain::anyStageActive() {
  std::lock_guard lock(mutex_);
  refreshParams(false);
  // The speed stage gets the current segment rate before active() is asked, as in process().
  speed_->setSegmentRate(segmentRate_.load());
  return std::any_of(stages_.begin(), stages_.end(), [](const auto& s) { return s->active(); });
}

double Chain::latencySeconds() {
  std::lock_guard lock(mutex_);
  if (!configured_) return 0.0;
  // Frames delayed before the speed stage count in its input time.
  const double speed = speed_->active() ? speed_->factor() : 1.0;
  double seconds = 0.0;
  for (int i = 0; i < kStageCount; ++i) {
    if (!stages_[i]->active()) continue;
    const double frames = double(stages_[i]->latencyFrames());
    // A stage before the speed stage delays input frames, which play out as frames / speed of
    // output: 1536 equaliser frames at speed 2 and 48000 Hz give 768 / 48000 = 16 ms.
    seconds += (i < kSpeedIndex ? frames / speed : frames) / format_.rate;
  }
  return seconds;
}

void Chain::ensureWork(std::size_t frames) {
  const std::size_t need = frames * format_.channels;
  if (work_.size() < need) work_.resize(need);  // grows only for a larger buffer than before
}

// Each active stage works in place on work_; capacity tells a resizing stage how many frames fit.
std::size_t Chain::runFrom(int firstStage, std::size_t frames, std::size_t capacity) {
  // An empty block (a stage gave nothing back) is no work for the stages after it.
  for (int i = firstStage; i < kStageCount && frames > 0; ++i)
    if (stages_[i]->active()) frames = stages_[i]->process(work_.data(), frames, capacity);
  return frames;
}

std::size_t Chain::process(const void* in, std::size_t frames, void* out, std::size_t outCapacity) {
  // A block of no frames changes nothing: no stage, tap or copy sees it (its pointers may be
  // null, and a null pointer is undefined even for a copy of no bytes).
  if (frames == 0 || outCapacity == 0 || !in || !out) return 0;
  std::lock_guard lock(mutex_);
  const std::size_t bpf = format_.bytesPerFrame();
  if (!configured_) {
    const std::size_t n = std::min(frames, outCapacity);
    if (in != out) std::memmove(out, in, n * bpf);
    return n;
  }
  refreshParams(false);
  speed_->setSegmentRate(segmentRate_.load());
  silenceLeft_ = -1;  // new audio: a later drain starts over
  // The tap is fed before the bypass check, so the visualisation sees audio even when every stage
  // is off.
  keepTap(in, frames);
  const bool any =
      std::any_of(stages_.begin(), stages_.end(), [](const auto& s) { return s->active(); });
  if (!any) {
    const std::size_t n = std::min(frames, outCapacity);
    if (in != out) std::memmove(out, in, n * bpf);
    return n;
  }
  // The work buffer is sized for the speed stage's largest possible output, which can exceed the
  // input frame count.
  const std::size_t capacity = maxOutputFrames(frames);
  ensureWork(capacity);
  toFloat(in, format_.type, work_.data(), frames * format_.channels);
  const std::size_t produced = std::min(runFrom(0, frames, capacity), outCapacity);
  fromFloat(work_.data(), format_.type, out, produced * format_.channels);
  return produced;
}

std::size_t Chain::heldInputFrames() const {
  // Input frames of silence that push every latency-holding stage's content out. A stage
  // after the speed stage holds output-time frames: in input time that is factor times more.
  const double speed = speed_->active() ? speed_->factor() : 1.0;
  double frames = 0.0;
  // A stage after the speed stage holds output frames, and pushing them out takes factor times as
  // many input frames: 100 held frames at factor 2 need 200 frames of silence.
  for (int i = 0; i < kStageCount; ++i)
    if (stages_[i]->active())
      frames += double(stages_[i]->latencyFrames()) * (i > kSpeedIndex ? speed : 1.0);
  return static_cast<std::size_t>(std::ceil(frames));
}

std::size_t Chain::drain(void* out, std::size_t outCapacity) {
  std::lock_guard lock(mutex_);
  if (!configured_ || outCapacity == 0 || !out) return 0;
  refreshParams(false);
  speed_->setSegmentRate(segmentRate_.load());
  // The silence count is worked out once per drain and then counted down across calls; process(),
  // reset() and configure() set it back to -1.
  if (silenceLeft_ < 0) silenceLeft_ = static_cast<long long>(heldInputFrames());
  const int ch = format_.channels;
  // First silence through the whole chain, in pieces whose output fits the caller's buffer.
  while (silenceLeft_ > 0) {
    // Pieces are sized so that n / kMinFactor stays 256 frames under outCapacity: for an
    // outCapacity of 4096, fit is 3840 × kMinFactor. A buffer of 512 frames or fewer gets one
    // frame at a time.
    const std::size_t fit =
        outCapacity > 512
            ? static_cast<std::size_t>(double(outCapacity - 256) * SpeedStage::kMinFactor)
            : 1;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(silenceLeft_), fit);
    silenceLeft_ -= static_cast<long long>(n);
    const std::size_t capacity = maxOutputFrames(n);
    ensureWork(capacity);
    std::fill_n(work_.begin(), n * ch, 0.0f);
    const std::size_t frames = std::min(runFrom(0, n, capacity), outCapacity);
    // A piece the stages swallow whole gives no output, and the loop feeds the next piece; the
    // first piece that gives output returns it.
    if (frames > 0) {
      fromFloat(work_.data(), format_.type, out, frames * ch);
      return frames;
    }
  }
  // Then the resampler's rest, through the stages after it.
  if (!speed_->active()) return 0;
  ensureWork(outCapacity);
  // What the resampler still holds comes out without new input, and only the stages after it
  // process it.
  std::size_t frames = speed_->drain(work_.data(), outCapacity);
  frames = std::min(runFrom(kSpeedIndex + 1, frames, outCapacity), outCapacity);
  if (frames == 0) return 0;
  fromFloat(work_.data(), format_.type, out, frames * ch);
  return frames;
}

void Chain::keepTap(const void* in, std::size_t frames) {
  std::lock_guard tapLock(tapMutex_);
  if (tapFrames_ == 0 || frames == 0) return;
  const int ch = format_.channels;
  const std::size_t keep = std::min(frames, tapFrames_);
  // Only the last tapFrames_ frames of a long block are kept: with 1920 tap frames, a 4096-frame
  // block skips its first 2176 frames.
  const auto* bytes =
      static_cast<const std::uint8_t*>(in) + (frames - keep) * format_.bytesPerFrame();
  // Grown straight to the full tap size, so later blocks never resize it.
  if (tapScratch_.size() < keep * ch) tapScratch_.resize(tapFrames_ * ch);
  toFloat(bytes, format_.type, tapScratch_.data(), keep * ch);
  for (std::size_t f = 0; f < keep; ++f) {
    std::memcpy(&tap_[tapWrite_ * ch], &tapScratch_[f * ch], ch * sizeof(float));
    tapWrite_ = (tapWrite_ + 1) % tapFrames_;
  }
  tapFilled_ = std::min(tapFrames_, tapFilled_ + keep);
}

std::vector<float> Chain::readTap() const {
  std::lock_guard tapLock(tapMutex_);
  const int ch = tapChannels_;
  std::vector<float> result(tapFilled_ * ch);
  // The oldest kept frame sits tapFilled_ frames behind the write position; the max with 1 avoids
  // a modulo by zero before any configure, when the result is empty anyway.
  const std::size_t start =
      (tapWrite_ + tapFrames_ - tapFilled_) % std::max<std::size_t>(tapFrames_, 1);
  for (std::size_t f = 0; f < tapFilled_; ++f)
    std::memcpy(&result[f * ch], &tap_[((start + f) % tapFrames_) * ch], ch * sizeof(float));
  return result;
}

}  // namespace kv::audio
