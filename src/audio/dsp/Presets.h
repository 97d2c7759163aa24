#pragma once
// The preset tables of the audio chain: equaliser rows, slider band runs, pre-amplifier
// environments and the thirty environment-reverb rows.

#include <array>
#include <cstdint>
#include <string_view>

namespace kv::audio {

inline constexpr int kEqPresetCount = 20;  // 0..18 are rows, 19 is "User" (the stored bands)
inline constexpr int kEqUserPreset = 19;

struct EqPreset {
  std::string_view name;
  std::array<std::int8_t, 10> sliders;
};
extern const std::array<EqPreset, 19> kEqPresets;
extern const std::array<std::string_view, kEqPresetCount> kEqPresetNames;

// Slider s drives bands kEqBandBounds[s] .. kEqBandBounds[s + 1] - 1 of the 1024.
inline constexpr std::array<std::uint16_t, 11> kEqBandBounds = {0,   3,   9,   16,  29,  48,
                                                                100, 141, 280, 559, 1024};

// A slider value becomes the band value value x 0.5, rounded to nearest, ties to even.
int eqBandValueForSlider(int sliderValue);
// The documented gain curve of a band value: 0.24 dB per step (-50 -> -12 dB, 50 -> +12 dB).
double eqBandGainDb(int bandValue);

// Pre-amplifier environments: quiet, normal, noisy.
inline constexpr std::array<int, 3> kPreampEnvironments = {5000, 15000, 25000};
// The environment whose range holds a pre-amplifier value (5000..9999 quiet, 10000..19999
// normal, 20000.. noisy).
int preampEnvironmentFor(int preamp);

// I3DL2 parameters in the stored column order.
struct I3dl2Row {
  double room, roomHf, roomRolloff, decayTime, decayHfRatio, reflections, reflectionsDelay, reverb,
      reverbDelay, diffusion, density, hfReference, quality;
};
inline constexpr int kEnvironmentCount = 30;
extern const std::array<I3dl2Row, kEnvironmentCount> kEnvironmentRows;
extern const std::array<std::string_view, kEnvironmentCount> kEnvironmentNames;

}  // namespace kv::audio
