#pragma once
// The speaker modes: what the outside decoder is told ("Mask", the relation value and the name
// it is written under) and what the chain does in each mode (phase inverter, 3D surround).

#include <array>
#include <optional>
#include <string_view>

namespace kv::audio {

struct SpeakerMode {
  int mask;
  int relation;
  std::string_view relationName;
  bool invertChannel0;  // the phase inverter on, channel 0 inverted
  enum class Surround { Off, FromTur, Unchanged } surround;
};

inline constexpr int kSpeakerModeCount = 10;  // 0..8 in the list, 9 only from a stored setting
extern const std::array<SpeakerMode, kSpeakerModeCount> kSpeakerModes;

// Modes above 9 (or below 0) have no row: nothing is written or changed.
std::optional<SpeakerMode> speakerMode(int mode);

// The channel mix of the channel-order stage.
enum class ChannelMix { Normal, LeftMix, RightMix };

}  // namespace kv::audio
