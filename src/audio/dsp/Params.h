#pragma once
// Every parameter of the audio chain, declared once. The GObject properties of the kvdsp
// element, the presets and the effects page all walk this table; nothing else lists them.
//
// Values live in a ParamStore of atomics: any thread may set them at any time, and the
// streaming thread takes a snapshot once per buffer (only when something changed), so a
// buffer is always processed with one consistent-enough set and no value is ever torn.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kv::audio {

enum class ParamType { Bool, Int, Double };

struct ParamDef {
  std::string_view name;   // property name, e.g. "echo-left"
  std::string_view blurb;  // one line for gst-inspect
  ParamType type;
  double min;
  double max;
  double neutral;  // the value at which the stage leaves audio unchanged (or its default)
  int count = 1;   // >1: an array of values (GstValueArray on the element)
  bool neutralIsIndex = false;  // element i's neutral value is i (channel order)
};

// Order follows the chain; the enum mirrors the table row by row.
enum class ParamId : std::uint8_t {
  SpaceEnabled,
  Space,
  SpaceHfRatio,
  PhaseInvert,
  Preamp,
  EqEnabled,
  EqBands,
  EqBandValues,
  Speed,
  ChannelOrder,
  SurroundEnabled,
  SurroundVolume,
  BassEnabled,
  Bass,
  BassFrequency,
  TrebleEnabled,
  Treble,
  TrebleFrequency,
  TonalityEnabled,
  Tonality,
  EchoEnabled,
  EchoFeedback,
  EchoLeft,
  EchoRight,
  EchoWetDry,
  EchoPanDelay,
  BandpassEnabled,
  BandpassLow,
  BandpassHigh,
  EnvironmentEnabled,
  Environment,
  EnvRoom,
  EnvRoomHf,
  EnvRoomRolloff,
  EnvDecayTime,
  EnvDecayHfRatio,
  EnvReflections,
  EnvReflectionsDelay,
  EnvReverb,
  EnvReverbDelay,
  EnvDiffusion,
  EnvDensity,
  EnvHfReference,
  EnvQuality,
  SrsEnabled,
  Srs1,
  Srs2,
  Srs3,
  Delay,
  Count
};

inline constexpr int kMaxChannels = 8;
inline constexpr int kEqBandCount = 1024;
inline constexpr int kEqSliderCount = 10;

// clang-format off
inline constexpr ParamDef kParamTable[] = {
  {"space-enabled", "Virtual space (waves reverb) on", ParamType::Bool, 0, 1, 0},
  {"space", "Virtual space reverb time in ms", ParamType::Int, 0, 3000, 1500},
  {"space-hf-ratio", "Virtual space high-frequency reverb time ratio", ParamType::Double, 0.001, 0.999, 0.001},
  {"phase-invert", "Bit mask of channels whose phase is inverted (bit 0 = channel 0)", ParamType::Int, 0, 1023, 0},
  {"preamp", "Pre-amplifier volume, 15000 = unity gain (linear)", ParamType::Int, 0, 30000, 15000},
  {"eq-enabled", "Equaliser on", ParamType::Bool, 0, 1, 0},
  {"eq-bands", "The ten equaliser slider values (-100..100); each drives its run of bands", ParamType::Int, -100, 100, 0, kEqSliderCount},
  {"eq-band-values", "The 1024 equaliser band values (-50..50, 0.24 dB per step)", ParamType::Int, -50, 50, 0, kEqBandCount},
  {"speed", "Playback speed in permille: resamples like a tape (200..2000, 1000 = off)", ParamType::Int, 200, 2000, 1000},
  {"channel-order", "Output channel i takes input channel order[i]", ParamType::Int, 0, kMaxChannels - 1, 0, kMaxChannels, true},
  {"surround-enabled", "3D surround widening on", ParamType::Bool, 0, 1, 0},
  {"surround-volume", "3D surround amount (0..10000)", ParamType::Int, 0, 10000, 0},
  {"bass-enabled", "Bass enhancer on", ParamType::Bool, 0, 1, 0},
  {"bass", "Bass enhancement (0..2000)", ParamType::Int, 0, 2000, 0},
  {"bass-frequency", "Bass enhancer corner frequency in Hz", ParamType::Int, 20, 1000, 190},
  {"treble-enabled", "Treble enhancer on", ParamType::Bool, 0, 1, 0},
  {"treble", "Treble enhancement (0..2000)", ParamType::Int, 0, 2000, 0},
  {"treble-frequency", "Treble enhancer corner frequency in Hz", ParamType::Int, 1000, 20000, 16000},
  {"tonality-enabled", "Pitch change on", ParamType::Bool, 0, 1, 0},
  {"tonality", "Pitch in permille, length kept (500..1500, 1000 = unchanged)", ParamType::Int, 500, 1500, 1000},
  {"echo-enabled", "Echo on", ParamType::Bool, 0, 1, 0},
  {"echo-feedback", "Echo feedback in percent", ParamType::Int, 0, 50, 0},
  {"echo-left", "Left echo delay in ms", ParamType::Double, 0, 2000, 0},
  {"echo-right", "Right echo delay in ms", ParamType::Double, 0, 2000, 0},
  {"echo-wet-dry", "Echo wet share in percent", ParamType::Int, 0, 100, 50},
  {"echo-pan-delay", "Echo feedback crosses left and right", ParamType::Bool, 0, 1, 1},
  {"bandpass-enabled", "Band-pass on", ParamType::Bool, 0, 1, 0},
  {"bandpass-low", "Band-pass low corner in Hz", ParamType::Double, 0, 20000, 500},
  {"bandpass-high", "Band-pass high corner in Hz", ParamType::Double, 0, 20000, 4000},
  {"environment-enabled", "Environment (I3DL2) reverb on", ParamType::Bool, 0, 1, 0},
  {"environment", "Environment row 0..29; sets the thirteen env-* values", ParamType::Int, 0, 29, 0},
  {"env-room", "Room level in mB", ParamType::Int, -10000, 0, -1000},
  {"env-room-hf", "Room high-frequency level in mB", ParamType::Int, -10000, 0, -100},
  {"env-room-rolloff", "Room rolloff factor", ParamType::Double, 0, 10, 0},
  {"env-decay-time", "Decay time in s", ParamType::Double, 0.1, 20, 1.49},
  {"env-decay-hf-ratio", "High-frequency decay ratio", ParamType::Double, 0.1, 2, 0.83},
  {"env-reflections", "Early reflections level in mB", ParamType::Int, -10000, 1000, -2602},
  {"env-reflections-delay", "Early reflections delay in s", ParamType::Double, 0, 0.3, 0.007},
  {"env-reverb", "Late reverb level in mB", ParamType::Int, -10000, 2000, 200},
  {"env-reverb-delay", "Late reverb delay after the reflections in s", ParamType::Double, 0, 0.1, 0.011},
  {"env-diffusion", "Echo density in percent", ParamType::Double, 0, 100, 100},
  {"env-density", "Modal density in percent", ParamType::Double, 0, 100, 100},
  {"env-hf-reference", "Reference high frequency in Hz", ParamType::Double, 20, 20000, 5000},
  {"env-quality", "Quality 0..3", ParamType::Int, 0, 3, 2},
  {"srs-enabled", "Band-pass widening on: sets surround-enabled and bandpass-enabled", ParamType::Bool, 0, 1, 0},
  {"srs1", "Band-pass widening 3D amount: sets surround-volume", ParamType::Int, 0, 10000, 5000},
  {"srs2", "Band-pass widening frequency: sets bandpass-high", ParamType::Int, 2000, 6000, 4000},
  {"srs3", "Band-pass widening speaker size: sets bandpass-low = 1000 - value", ParamType::Int, 0, 1000, 500},
  {"delay", "Audio delay against video in ms", ParamType::Int, -800, 800, 0},
};
// clang-format on

static_assert(std::size(kParamTable) == static_cast<std::size_t>(ParamId::Count));

constexpr const ParamDef& paramDef(ParamId id) { return kParamTable[static_cast<int>(id)]; }
std::optional<ParamId> findParam(std::string_view name);

// Slot layout: each parameter owns `count` consecutive slots.
constexpr std::array<int, static_cast<std::size_t>(ParamId::Count) + 1> makeOffsets() {
  std::array<int, static_cast<std::size_t>(ParamId::Count) + 1> offsets{};
  for (std::size_t i = 0; i < std::size(kParamTable); ++i)
    offsets[i + 1] = offsets[i] + kParamTable[i].count;
  return offsets;
}
inline constexpr auto kParamOffsets = makeOffsets();
inline constexpr int kParamSlotCount = kParamOffsets.back();

double neutralValue(ParamId id, int index);

// A plain copy of all values, taken once per buffer by the streaming thread.
class ParamSnapshot {
 public:
  ParamSnapshot();
  double get(ParamId id, int index = 0) const {
    return values_[kParamOffsets[static_cast<int>(id)] + index];
  }
  bool flag(ParamId id) const { return get(id) != 0.0; }
  int integer(ParamId id, int index = 0) const { return static_cast<int>(get(id, index)); }

 private:
  friend class ParamStore;
  std::vector<double> values_;
};

class ParamStore {
 public:
  ParamStore();

  // Clamps to the parameter's range (integers rounded) and stores. Writing one of the
  // convenience parameters (eq-bands, environment, srs*) also writes the values it drives.
  // An index outside the parameter's count is ignored.
  void set(ParamId id, double value, int index = 0);
  double get(ParamId id, int index = 0) const;
  void resetAll();

  // Copies every value into `out` when anything changed since `seenGeneration`; returns true
  // when it copied.
  bool snapshotIfChanged(ParamSnapshot& out, std::uint64_t& seenGeneration) const;

 private:
  void store(ParamId id, double value, int index);
  std::vector<std::atomic<double>> slots_;
  std::atomic<std::uint64_t> generation_{1};
};

}  // namespace kv::audio
