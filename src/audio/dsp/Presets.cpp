/*
 * Holds the preset data of the chain and three small mappings used with it. kEqPresets gives
 * nineteen named rows of ten slider values. kEqPresetNames repeats those names in the same order
 * and appends "User" at kEqUserPreset, which has no row. kEnvironmentRows holds thirty rows of the
 * thirteen I3DL2 values, paired by index with kEnvironmentNames, so an environment value of 0..29
 * picks one row. The functions turn a slider value into a band value, a band value into decibels,
 * and a pre-amplifier value into one of three environments.
 */
#include "audio/dsp/Presets.h"

#include <algorithm>
#include <cmath>

namespace kv::audio {

// clang-format off
const std::array<EqPreset, 19> kEqPresets = {{
  {"Default",            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  {"Classical",          {0, 0, 0, 0, 0, 10, -40, -40, -40, -50}},
  {"Club",               {0, 0, 10, 20, 20, 20, 10, 0, 0, 0}},
  {"Dance",              {50, 40, 20, -5, 0, -20, -30, -20, 0, 0}},
  {"Full Bass",          {50, 50, 50, 30, 10, -10, -30, -50, -50, -50}},
  {"Full Bass & Treble", {30, 20, 0, -30, -20, 10, 40, 50, 50, 50}},
  {"Full Treble",        {-50, -50, -50, -20, 10, 50, 80, 80, 80, 90}},
  {"Labtop",             {15, 50, 25, -20, -10, 5, 15, 30, 50, 60}},
  {"Large Hall",         {50, 50, 30, 20, 0, -20, -30, -30, 0, 0}},
  {"Live",               {-30, 0, 10, 15, 20, 20, 10, 5, 5, 0}},
  {"Loudness",           {90, 70, 50, 20, 0, 10, 20, 50, 70, 90}},
  {"Party",              {30, 30, 0, 0, 0, 0, 0, 0, 30, 30}},
  {"Pop",                {-10, 15, 25, 25, 15, -10, -20, -20, -10, -10}},
  {"Reggae",             {0, 0, -5, -30, 0, 30, 30, 0, 0, 0}},
  {"Rock",               {40, 30, -30, -40, -20, 20, 40, 40, 40, 40}},
  {"Ska",                {-10, -20, -10, 0, 10, 20, 30, 35, 30, 25}},
  {"Soft",               {15, 5, -5, -15, -5, 15, 30, 40, 45, 50}},
  {"Soft Rock",          {15, 15, 10, -5, -15, -25, -15, -5, 10, 30}},
  {"Techno",             {30, 30, 0, -30, -20, 0, 20, 46, 58, 58}},
}};

// Name i here is row i of kEqPresets for every i below 19. Adding a preset therefore needs a new
// row, its name at the same index here, and both kEqPresetCount and kEqUserPreset raised by one,
// so that "User" stays last.
const std::array<std::string_view, kEqPresetCount> kEqPresetNames = {
  "Default", "Classical", "Club", "Dance", "Full Bass", "Full Bass & Treble", "Full Treble",
  "Labtop", "Large Hall", "Live", "Loudness", "Party", "Pop", "Reggae", "Rock", "Ska", "Soft",
  "Soft Rock", "Techno", "User"};

// Room, RoomHF, RoomRolloffFactor, DecayTime, DecayHFRatio, Reflections, ReflectionsDelay,
// Reverb, ReverbDelay, Diffusion, Density, HFReference, Quality.
const std::array<I3dl2Row, kEnvironmentCount> kEnvironmentRows = {{
  {-1000, -100, 0.0, 1.49, 0.83, -2602, 0.007, 200, 0.011, 100, 100, 5000.0, 2},   // Default
  {-1000, -1000, 0.0, 1.49, 0.83, -10000, 0.061, 500, 0.025, 100, 100, 5000.0, 2}, // Quarry
  {-1000, -600, 0.0, 1.5, 0.83, -1600, 0.02, -1000, 0.04, 100, 100, 5000.0, 2},    // Large Room
  {-1000, -600, 0.0, 1.8, 0.7, -2000, 0.03, -1400, 0.06, 100, 100, 5000.0, 2},     // Large Hall
  {-1000, 0, 0.0, 2.91, 1.3, -602, 0.015, -302, 0.022, 100, 100, 5000.0, 2},       // Cave
  // Hangar: a very large, bright-walled hall with a long, dark tail.
  {-1000, -100, 0.0, 10.05, 0.23, -602, 0.02, 198, 0.03, 100, 100, 5000.0, 2},     // Hangar
  {-1000, -476, 0.0, 4.32, 0.59, -789, 0.02, -289, 0.03, 100, 100, 5000.0, 2},     // Auditorium
  {-1000, -698, 0.0, 7.24, 0.33, -1166, 0.02, 16, 0.03, 100, 100, 5000.0, 2},      // Arena
  {-1000, -454, 0.0, 0.4, 0.83, -1646, 0.002, 53, 0.003, 100, 100, 5000.0, 2},     // Room
  {-1000, -200, 0.0, 1.3, 0.9, 0, 0.002, 0, 0.01, 100, 75, 5000.0, 2},             // Plate
  {-1000, -2000, 0.0, 1.49, 0.5, -2466, 0.179, -2514, 0.1, 21, 100, 5000.0, 2},    // Plain
  {-1000, -4000, 0.0, 0.3, 0.1, -1831, 0.002, -1630, 0.03, 100, 100, 5000.0, 2},   // Carpeted Hallway
  {-1000, -6000, 0.0, 0.5, 0.1, -1376, 0.003, -1104, 0.004, 100, 100, 5000.0, 2},  // Living Room
  {-1000, -6000, 0.0, 0.17, 0.1, -1204, 0.001, 207, 0.002, 100, 100, 5000.0, 2},   // Padded Cell
  {-1000, -3300, 0.0, 1.49, 0.54, -2560, 0.162, -613, 0.088, 79, 100, 5000.0, 2},  // Forest
  {-1000, -2500, 0.0, 1.49, 0.21, -2780, 0.3, -2014, 0.1, 27, 100, 5000.0, 2},     // Mountains
  {-1000, -300, 0.0, 2.31, 0.64, -711, 0.012, 83, 0.017, 100, 100, 5000.0, 2},     // Stone Room
  {-1000, -237, 0.0, 2.7, 0.79, -1214, 0.013, 395, 0.02, 100, 100, 5000.0, 2},     // Stone Corridor
  {-1000, -800, 0.0, 1.49, 0.67, -2273, 0.007, -2271, 0.011, 50, 100, 5000.0, 2},  // City
  {-1000, -4000, 0.0, 1.49, 0.1, -449, 0.007, 1700, 0.011, 100, 100, 5000.0, 2},   // Under Water
  {-1000, 0, 0.0, 1.65, 1.5, -1363, 0.008, -1153, 0.012, 100, 100, 5000.0, 2},     // Parking Lot
  {-1000, -100, 0.0, 1.49, 0.83, -2602, 0.007, 200, 0.011, 100, 100, 5000.0, 2},   // Generic
  {-1000, -1000, 0.0, 2.81, 0.14, 429, 0.014, 648, 0.021, 80, 60, 5000.0, 2},      // Sewer Pipe
  {-1000, -600, 0.0, 1.1, 0.83, -400, 0.005, 500, 0.01, 100, 100, 5000.0, 2},      // Small Room
  {-1000, -270, 0.0, 1.49, 0.86, -1204, 0.007, -4, 0.011, 100, 100, 5000.0, 2},    // Alley
  {-1000, -500, 0.0, 3.92, 0.7, -1230, 0.02, -2, 0.029, 100, 100, 5000.0, 2},      // Concert Hall
  {-1000, -1200, 0.0, 1.49, 0.54, -370, 0.007, -1030, 0.011, 100, 60, 5000.0, 2},  // Bathroom
  {-1000, -600, 0.0, 1.8, 0.7, -1300, 0.015, -800, 0.03, 100, 100, 5000.0, 2},     // Medium Hall
  {-1000, -600, 0.0, 1.3, 0.83, -1000, 0.01, -200, 0.02, 100, 100, 5000.0, 2},     // Medium Room
  {-1000, -300, 0.0, 1.49, 0.59, -1219, 0.007, 441, 0.011, 100, 100, 5000.0, 2},   // Hallway
}};

// Names follow kEnvironmentRows by index. Row 0, and the identical "Generic" row 21, equal the
// neutral values of the thirteen env-* parameters in kParamTable. The columns follow ParamId order
// from EnvRoom to EnvQuality, and every row lies inside those parameters' ranges; for example,
// Mountains sits at the 0.3 s and 0.1 s delay maxima.
const std::array<std::string_view, kEnvironmentCount> kEnvironmentNames = {
  "Default", "Quarry", "Large Room", "Large Hall", "Cave", "Hangar", "Auditorium", "Arena",
  "Room", "Plate", "Plain", "Carpeted Hallway", "Living Room", "Padded Cell", "Forest",
  "Mountains", "Stone Room", "Stone Corridor", "City", "Under Water", "Parking Lot", "Generic",
  "Sewer Pipe", "Small Room", "Alley", "Concert Hall", "Bathroom", "Medium Hall", "Medium Room",
  "Hallway"};
// clang-format on

int eqBandValueForSlider(int sliderValue) {
  // value x 0.5 with ties to even: halves of odd values go to the even neighbour.
  return static_cast<int>(std::nearbyint(sliderValue * 0.5));
}

// With eqBandValueForSlider, a slider at 90 becomes band 45, which is 10.8 dB. A slider at -5
// becomes -2.5, which ties to -2, giving -0.48 dB. Band values outside -50..50 saturate, so 60
// gives 12 dB, the same as 50.
double eqBandGainDb(int bandValue) { return 0.24 * std::clamp(bandValue, -50, 50); }

// The thresholds sit between the kPreampEnvironments entries, so 5000, 15000 and 25000 map back to
// indices 0, 1 and 2. At the edges, 19999 gives 1 and 20000 gives 2.
int preampEnvironmentFor(int preamp) {
  // This also takes everything below 5000, down to the pre-amplifier's floor of 0.
  if (preamp < 10000) return 0;
  if (preamp < 20000) return 1;
  // This covers 20000 up to the pre-amplifier maximum of 30000.
  return 2;
}

}  // namespace kv::audio
