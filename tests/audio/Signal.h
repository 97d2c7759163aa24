#pragma once
// Test signals and measurements on interleaved float audio.

#include <cstddef>
#include <vector>

namespace kv::audio::test {

std::vector<float> sine(int rate, int channels, std::size_t frames, double freq, double amplitude);
// One channel of an interleaved block, frames [from, to).
std::vector<float> channel(const std::vector<float>& block, int channels, int c,
                           std::size_t from = 0, std::size_t to = ~std::size_t{0});
double rms(const std::vector<float>& mono);
// Amplitude of the component at `freq` (Goertzel over the whole signal, Hann-windowed).
double amplitudeAt(const std::vector<float>& mono, int rate, double freq);
// The strongest frequency (FFT peak with parabolic interpolation).
double peakFrequency(const std::vector<float>& mono, int rate);
double toDb(double ratio);
// Reverberation time: -5..-25 dB of the backward-integrated energy, extrapolated to -60 dB.
double decayTime(const std::vector<float>& impulseResponse, int rate);

}  // namespace kv::audio::test
