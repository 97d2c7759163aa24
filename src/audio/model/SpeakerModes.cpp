#include "audio/model/SpeakerModes.h"

namespace kv::audio {

using enum SpeakerMode::Surround;

// clang-format off
const std::array<SpeakerMode, kSpeakerModeCount> kSpeakerModes = {{
  {5, 0, "Relation", false, Off},        // 2 speakers, stereo
  {5, 0, "Relation", false, Off},        // 2 speakers + subwoofer
  {61, 0, "Relation", false, Off},       // 4 speakers
  {61, 0, "Relation", false, Off},       // 4 speakers + subwoofer
  {61, 0, "Relation", false, Off},       // 6 speakers
  {61, 0, "Relation", false, Off},       // 6 speakers + subwoofer
  {1, 0, "Relation", false, Off},        // Dolby Surround Pro Logic
  {5, 1, "relation", false, FromTur},    // Dolby Surround Pro Logic II
  {5, 2, "relation", false, FromTur},    // SRS TruSurround XT
  {5, 0, "relation", true, Unchanged},   // stored setting only
}};
// clang-format on

std::optional<SpeakerMode> speakerMode(int mode) {
  if (mode < 0 || mode >= kSpeakerModeCount) return std::nullopt;
  return kSpeakerModes[mode];
}

}  // namespace kv::audio
