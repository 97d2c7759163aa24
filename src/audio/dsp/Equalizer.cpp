/*
 * Runs the equaliser as an FFT convolution. update() notes band changes, and design() turns the
 * band gains into a windowed FIR and stores its spectrum. process() gathers frames into blocks of
 * kBlock, and runBlock() filters each full block by overlap-add. The FFTW buffers and plans are
 * built lazily by the first design(), which runBlock() also calls while the response is stale.
 */
#include "audio/dsp/Equalizer.h"

#include "audio/dsp/Presets.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

namespace kv::audio {

namespace {
// FFTW's planner is not thread-safe; executing a plan is.
std::mutex& plannerMutex() {
  static std::mutex m;
  return m;
}
// 1025 bins: 0 up to Nyquist of a 2048-point real transform.
constexpr int kBins = Equalizer::kFftSize / 2 + 1;
}  // namespace

struct Equalizer::Fft {
  float* time = nullptr;
  fftwf_complex* freq = nullptr;
  fftwf_complex* response = nullptr;
  fftwf_plan forward = nullptr, inverse = nullptr;

  Fft() {
    std::lock_guard lock(plannerMutex());
    time = fftwf_alloc_real(kFftSize);
    freq = fftwf_alloc_complex(kBins);
    response = fftwf_alloc_complex(kBins);
    forward = fftwf_plan_dft_r2c_1d(kFftSize, time, freq, FFTW_ESTIMATE);
    inverse = fftwf_plan_dft_c2r_1d(kFftSize, freq, time, FFTW_ESTIMATE);
  }
  ~Fft() {
    std::lock_guard lock(plannerMutex());
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(inverse);
    fftwf_free(time);
    fftwf_free(freq);
    fftwf_free(response);
  }
};

// The transforms and the response are made when the equaliser first has work: a chain whose
// equaliser stays off or flat never loads FFTW's planner.
Equalizer::Equalizer() = default;
// Defined here, where Fft is complete, because unique_ptr needs the full type to destroy it.
Equalizer::~Equalizer() = default;

void Equalizer::configure(const StreamShape& shape) {
  shape_ = shape;
  in_.assign(std::size_t(kBlock) * shape.channels, 0.0f);
  out_.assign(std::size_t(kBlock) * shape.channels, 0.0f);
  tail_.assign(std::size_t(kFftSize - kBlock) * shape.channels, 0.0f);
  pos_ = 0;
}

void Equalizer::reset() {
  std::fill(in_.begin(), in_.end(), 0.0f);
  std::fill(out_.begin(), out_.end(), 0.0f);
  std::fill(tail_.begin(), tail_.end(), 0.0f);
  pos_ = 0;
}

void Equalizer::update(const ParamSnapshot& p) {
  const bool wasActive = active();
  enabled_ = p.flag(ParamId::EqEnabled);
  bool changed = false, flat = true;
  for (int i = 0; i < kEqBandCount; ++i) {
    const int v = p.integer(ParamId::EqBandValues, i);
    changed |= v != bands_[i];
    flat &= v == 0;
    bands_[i] = v;
  }
  flat_ = flat;
  responseStale_ |= changed;
  // The filter is designed only while active; an off or flat equaliser leaves responseStale_ set
  // for later.
  if (active() && responseStale_) design();
  // Coming back from bypass: stale history would replay old audio.
  if (active() && !wasActive) reset();
}

void Equalizer::design() {
  if (!fft_) fft_ = std::make_unique<Fft>();
  responseStale_ = false;
  // Zero-phase response from the band gains, then a causal windowed FIR of kTaps taps.
  for (int k = 0; k < kBins; ++k) {
    // Bin 1024, the Nyquist bin, has no band of its own and reuses band 1023.
    const int band = k < kEqBandCount ? k : kEqBandCount - 1;
    // Decibels to amplitude: 6 dB gives 10^(6/20), about 1.995.
    fft_->freq[k][0] = float(std::pow(10.0, eqBandGainDb(bands_[band]) / 20.0));
    fft_->freq[k][1] = 0.0f;
  }
  fftwf_execute_dft_c2r(fft_->inverse, fft_->freq, fft_->time);
  std::vector<float> impulse(kFftSize, 0.0f);
  const int centre = kTaps / 2;
  for (int n = 0; n < kTaps; ++n) {
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (kTaps - 1));
    // The inverse of a real, zero-phase spectrum is symmetric about sample 0, so negative times
    // sit at the end of the buffer; this rotation puts the peak on tap 512, which makes the filter
    // causal.
    const int source = (n - centre + kFftSize) % kFftSize;
    // Divided by kFftSize because FFTW's inverse transform is unnormalised.
    impulse[n] = float(fft_->time[source] / kFftSize * window);
  }
  std::memcpy(fft_->time, impulse.data(), sizeof(float) * kFftSize);
  fftwf_execute_dft_r2c(fft_->forward, fft_->time, fft_->response);
}

void Equalizer::runBlock() {
  if (responseStale_) design();
  const int ch = shape_.channels;
  const float scale = 1.0f / kFftSize;
  for (int c = 0; c < ch; ++c) {
    for (int n = 0; n < kBlock; ++n) fft_->time[n] = in_[std::size_t(n) * ch + c];
    // Zero-padding to 2048 leaves room for the full linear convolution, 1024 + 1025 − 1 = 2048
    // samples, so nothing wraps around.
    std::memset(fft_->time + kBlock, 0, sizeof(float) * (kFftSize - kBlock));
    fftwf_execute_dft_r2c(fft_->forward, fft_->time, fft_->freq);
    for (int k = 0; k < kBins; ++k) {
      const float re = fft_->freq[k][0], im = fft_->freq[k][1];
      const float hr = fft_->response[k][0], hi = fft_->response[k][1];
      fft_->freq[k][0] = re * hr - im * hi;
      fft_->freq[k][1] = re * hi + im * hr;
    }
    fftwf_execute_dft_c2r(fft_->inverse, fft_->freq, fft_->time);
    for (int n = 0; n < kBlock; ++n) {
      // The first half plus the previous block's tail is finished output; the second half is kept
      // as the next tail.
      out_[std::size_t(n) * ch + c] = fft_->time[n] * scale + tail_[std::size_t(n) * ch + c];
      tail_[std::size_t(n) * ch + c] = fft_->time[n + kBlock] * scale;
    }
  }
}

std::size_t Equalizer::process(float* block, std::size_t frames, std::size_t) {
  const int ch = shape_.channels;
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = block + f * ch;
    float* in = &in_[std::size_t(pos_) * ch];
    float* out = &out_[std::size_t(pos_) * ch];
    for (int c = 0; c < ch; ++c) {
      in[c] = frame[c];
      // Each frame leaves with the output computed from the previous block at this slot, which is
      // where the kBlock frames of delay come from.
      frame[c] = out[c];
    }
    if (++pos_ == kBlock) {
      runBlock();
      pos_ = 0;
    }
  }
  return frames;
}

}  // namespace kv::audio
