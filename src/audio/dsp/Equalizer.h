#pragma once
// The 1024-band frequency-domain equaliser.
//
// Band i covers the frequencies (i .. i+1) x (rate/2) / 1024: exactly bin i of a 1024-point
// complex FFT of 2048 real samples. A band value v (-50..50) asks for 0.24 x v dB. From the
// 1024 gains the stage designs a linear-phase FIR of 1025 taps (zero-phase inverse transform,
// Hann window) and runs it by overlap-add in blocks of 1024 frames, so the output lags the
// input by 1024 + 512 frames. With every band at 0 the stage is inactive and adds no delay.

#include "audio/dsp/Stage.h"

#include <array>
#include <memory>
#include <vector>

namespace kv::audio {

class Equalizer final : public Stage {
 public:
  static constexpr int kFftSize = 2048;
  static constexpr int kBlock = 1024;
  static constexpr int kTaps = 1025;
  static constexpr int kLatencyFrames = kBlock + kTaps / 2;

  Equalizer();
  ~Equalizer() override;
  void configure(const StreamShape& shape) override;
  void reset() override;
  void update(const ParamSnapshot& p) override;
  bool active() const override { return enabled_ && !flat_; }
  std::size_t process(float* block, std::size_t frames, std::size_t) override;
  std::size_t latencyFrames() const override { return kLatencyFrames; }

 private:
  void design();
  void runBlock();

  struct Fft;
  std::unique_ptr<Fft> fft_;   // made by the first design()
  bool responseStale_ = true;  // no design() yet, or the bands changed since the last
  StreamShape shape_;
  std::array<int, kEqBandCount> bands_{};
  bool enabled_ = false;
  bool flat_ = true;
  std::vector<float> in_, out_, tail_;  // per channel: kBlock, kBlock, kFftSize - kBlock
  int pos_ = 0;
};

}  // namespace kv::audio
