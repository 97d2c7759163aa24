/*
 * Builds two reverbs around one shared feedback delay network. FdnCore passes a mono input through
 * two series all-pass diffusers into eight damped delay lines mixed by a Householder matrix, and
 * returns a left and a right sum. configure(rate) must run before setShape, because it sizes the
 * buffers that setShape then shortens. WavesReverb feeds the core the channel average with a shape
 * set from reverb time and HF ratio. I3dl2Reverb adds room gain, room HF filtering and a predelay
 * ring that holds four early-reflection taps and a late tap into the core. Both reverbs add the
 * left sum onto even channels and the right sum onto odd channels.
 */
#include "audio/dsp/Reverb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::audio {

namespace {
constexpr std::array<double, FdnCore::kLines> kLineMs = {29.7, 37.1, 41.1, 43.7,
                                                         47.9, 53.3, 59.1, 67.3};
constexpr std::array<double, 2> kDiffuserMs = {4.77, 1.73};
// The damping pole is held at 0.9 at most (a corner near 760 Hz at 48 kHz): even the darkest
// ratio still leaves an audible room.
constexpr float kMaxDamp = 0.9f;
// A millibel is a hundredth of a decibel, so the amplitude is 10^(mB/2000): -1000 mB gives about
// 0.316 and -10000 mB gives 1e-5.
float millibels(double mB) { return float(std::pow(10.0, mB / 2000.0)); }
}  // namespace

// Finds the pole a of y = (1 - a) x + a y' whose gain at freq equals ratio. For example, with freq
// = rate/4 (cos w = 0) and ratio 0.5, the smaller root is about 0.451. A ratio of 1 or more needs
// no damping and returns 0.
float onePoleForGain(double ratio, double freq, int rate) {
  if (ratio >= 1.0) return 0.0f;
  ratio = std::max(ratio, 1e-6);
  // Capping freq below half the rate keeps w under pi.
  const double w = 2 * std::numbers::pi * std::min(freq, 0.49 * rate) / rate;
  const double r2 = ratio * ratio, c = std::cos(w);
  // (1 - a)^2 = r^2 (1 - 2 a cos w + a^2), the smaller root.
  const double qa = 1 - r2, qb = -2 * (1 - r2 * c);
  const double disc = std::max(0.0, qb * qb - 4 * qa * qa);
  const double a = (-qb - std::sqrt(disc)) / (2 * qa);
  return std::clamp(float(a), 0.0f, kMaxDamp);
}

// This all-pass has unit magnitude at every frequency with the buffer length as its delay, so it
// smears the input in time without colouring it.
float FdnCore::AllPass::tick(float x, float g) {
  const float delayed = data[pos];
  const float v = x + g * delayed;
  data[pos] = v;
  if (++pos == data.size()) pos = 0;
  return delayed - g * v;
}

void FdnCore::configure(int rate) {
  rate_ = rate;
  for (int i = 0; i < kLines; ++i) {
    // At 48 kHz the 29.7 ms line gets 1427 slots. setShape then uses 1425 of them at full density
    // and 712 at zero density.
    lines_[i].data.assign(static_cast<std::size_t>(kLineMs[i] / 1000.0 * rate) + 2, 0.0f);
    lines_[i].length = lines_[i].data.size() - 1;
  }
  for (int i = 0; i < 2; ++i)
    diffusers_[i].data.assign(static_cast<std::size_t>(kDiffuserMs[i] / 1000.0 * rate) + 1, 0.0f);
  reset();
}

void FdnCore::reset() {
  for (Line& line : lines_) {
    std::fill(line.data.begin(), line.data.end(), 0.0f);
    line.pos = 0;
    line.lowState = 0.0f;
  }
  for (AllPass& ap : diffusers_) {
    std::fill(ap.data.begin(), ap.data.end(), 0.0f);
    ap.pos = 0;
  }
}

void FdnCore::setShape(double decay, double hfRatio, double hfReference, double density,
                       double diffusion) {
  decay = std::max(decay, 1e-3);
  const double scale = 0.5 + 0.5 * std::clamp(density, 0.0, 1.0);
  for (int i = 0; i < kLines; ++i) {
    Line& line = lines_[i];
    line.length = std::clamp<std::size_t>(
        static_cast<std::size_t>(kLineMs[i] * scale / 1000.0 * rate_), 1, line.data.size() - 1);
    line.pos %= line.length;
    const double seconds = double(line.length) / rate_;
    // A gain of 10^(-3 s / decay) per pass makes the loop fall 60 dB in decay seconds. For
    // example, 1425 samples at 48 kHz (0.0297 s) with a 1.5 s decay give about 0.872.
    line.gain = float(std::pow(10.0, -3.0 * seconds / decay));
    const double hfGain = std::pow(10.0, -3.0 * seconds / (decay * std::max(hfRatio, 1e-3)));
    // The broadband gain is already applied in tick, so the filter only needs the ratio. With
    // hfRatio 0.5 the HF target above is about 0.761, so the damping aims at 0.761/0.872, about
    // 0.873, at hfReference.
    line.damp = onePoleForGain(hfGain / line.gain, hfReference, rate_);
  }
  diffusion_ = float(0.7 * std::clamp(diffusion, 0.0, 1.0));
}

void FdnCore::tick(float in, float& left, float& right) {
  float x = diffusers_[1].tick(diffusers_[0].tick(in, diffusion_), diffusion_);
  std::array<float, kLines> out;
  float sum = 0.0f;
  for (int i = 0; i < kLines; ++i) {
    Line& line = lines_[i];
    // Reading data[pos] before writing at the same pos makes each line's delay exactly its length.
    float y = line.data[line.pos] * line.gain;
    line.lowState = (1.0f - line.damp) * y + line.damp * line.lowState;
    out[i] = line.lowState;
    sum += out[i];
  }
  // Subtracting 2/N times the sum applies I - (2/N)·ones, an orthogonal mix, so the loop loses
  // energy only through gain and damping.
  const float householder = 2.0f / kLines * sum;
  left = right = 0.0f;
  for (int i = 0; i < kLines; ++i) {
    Line& line = lines_[i];
    line.data[line.pos] = out[i] - householder + ((i & 1) ? -x : x);
    if (++line.pos >= line.length) line.pos = 0;
    if (i < kLines / 2)
      left += (i & 1) ? -out[i] : out[i];
    else
      right += (i & 1) ? -out[i] : out[i];
  }
  left *= 0.5f;
  right *= 0.5f;
}

void WavesReverb::configure(const StreamShape& shape) {
  shape_ = shape;
  core_.configure(shape.rate);
  // The HF reference is fixed at 5000 Hz with full density and diffusion; only the time, converted
  // from ms to s, and the HF ratio vary.
  core_.setShape(time_ / 1000.0, hfRatio_, 5000.0, 1.0, 1.0);
}

void WavesReverb::update(const ParamSnapshot& p) {
  enabled_ = p.flag(ParamId::SpaceEnabled);
  const double time = p.get(ParamId::Space), ratio = p.get(ParamId::SpaceHfRatio);
  // setShape recomputes pow for every line, so it runs only when a value has moved.
  if (time != time_ || ratio != hfRatio_) {
    time_ = time;
    hfRatio_ = ratio;
    core_.setShape(time_ / 1000.0, hfRatio_, 5000.0, 1.0, 1.0);
  }
}

std::size_t WavesReverb::process(float* block, std::size_t frames, std::size_t) {
  constexpr float kWet = 0.316f;  // -10 dB
  const int ch = shape_.channels;
  const float inScale = 1.0f / ch;
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = block + f * ch;
    float in = 0.0f;
    for (int c = 0; c < ch; ++c) in += frame[c];
    float left, right;
    core_.tick(in * inScale, left, right);
    // A mono stream gets only the left sum.
    for (int c = 0; c < ch; ++c) frame[c] += kWet * ((c & 1) ? right : left);
  }
  return frames;
}

void I3dl2Reverb::configure(const StreamShape& shape) {
  shape_ = shape;
  core_.configure(shape.rate);
  // Longest reflections delay + reverb delay + the spread of the reflection taps.
  predelay_.assign(static_cast<std::size_t>(0.45 * shape.rate) + 2, 0.0f);
  // applyShape takes its tap limit from the predelay size, so it must follow the allocation.
  applyShape();
  reset();
}

void I3dl2Reverb::reset() {
  core_.reset();
  std::fill(predelay_.begin(), predelay_.end(), 0.0f);
  predelayPos_ = 0;
  roomHfState_ = 0.0f;
}

void I3dl2Reverb::update(const ParamSnapshot& p) {
  enabled_ = p.flag(ParamId::EnvironmentEnabled);
  std::array<double, 13> values;
  // This relies on the thirteen ids from EnvRoom to EnvQuality being consecutive in ParamId and in
  // the same order as values_.
  for (int k = 0; k < 13; ++k) values[k] = p.get(static_cast<ParamId>(int(ParamId::EnvRoom) + k));
  if (values != values_) {
    values_ = values;
    applyShape();
  }
}

void I3dl2Reverb::applyShape() {
  const auto& v = values_;
  const double room = v[0], roomHf = v[1], decay = v[3], hfRatio = v[4], reflections = v[5],
               reflectionsDelay = v[6], reverb = v[7], reverbDelay = v[8], diffusion = v[9],
               density = v[10], hfReference = v[11];
  const int rate = shape_.rate;
  roomGain_ = millibels(room);
  // A room HF level in mB becomes a one-pole whose gain at hfReference equals that level. A
  // reference that is not positive falls back to 5000 Hz.
  roomHfDamp_ = onePoleForGain(millibels(roomHf), hfReference > 0 ? hfReference : 5000.0, rate);
  // Four reflections spread over 12 ms; together they carry the reflections level.
  reflectionsGain_ = 0.5f * millibels(reflections);
  static constexpr double kSpread[4] = {0.0, 0.0031, 0.0073, 0.0119};
  const std::size_t limit = predelay_.size() - 1;
  // Taps are clamped to size - 1 so none reaches back past the ring. At 48 kHz with a reflections
  // delay of 0.007 s, the taps land at 336, 485, 686 and 907 samples, and the late tap below at
  // 864.
  for (int k = 0; k < 4; ++k)
    reflectionTaps_[k] =
        std::min<std::size_t>(std::lround((reflectionsDelay + kSpread[k]) * rate), limit);
  lateTap_ = std::min<std::size_t>(std::lround((reflectionsDelay + reverbDelay) * rate), limit);
  reverbGain_ = millibels(reverb);
  // Density and diffusion are stored in percent, and the core takes fractions.
  if (decay > 0) core_.setShape(decay, hfRatio, hfReference, density / 100.0, diffusion / 100.0);
}

std::size_t I3dl2Reverb::process(float* block, std::size_t frames, std::size_t) {
  const int ch = shape_.channels;
  const std::size_t size = predelay_.size();
  const float inScale = roomGain_ / ch;
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = block + f * ch;
    float in = 0.0f;
    for (int c = 0; c < ch; ++c) in += frame[c];
    roomHfState_ = (1.0f - roomHfDamp_) * (in * inScale) + roomHfDamp_ * roomHfState_;
    // The sample is written before the taps read and the position advances only afterwards, so a
    // delay of 0 returns the current sample.
    predelay_[predelayPos_] = roomHfState_;
    auto tap = [&](std::size_t delay) {
      return predelay_[predelayPos_ >= delay ? predelayPos_ - delay : predelayPos_ + size - delay];
    };
    const float early0 = reflectionsGain_ * (tap(reflectionTaps_[0]) - tap(reflectionTaps_[2]));
    const float early1 = reflectionsGain_ * (tap(reflectionTaps_[1]) - tap(reflectionTaps_[3]));
    float left, right;
    core_.tick(reverbGain_ * tap(lateTap_), left, right);
    if (++predelayPos_ == size) predelayPos_ = 0;
    for (int c = 0; c < ch; ++c) frame[c] += (c & 1) ? early1 + right : early0 + left;
  }
  return frames;
}

}  // namespace kv::audio
