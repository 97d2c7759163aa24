#pragma once
// The audio feature: the audio-effects page (side panel page 4), the preset, speaker-mode and
// channel-mix items, volume up and down, mute and the control panel's volume slider, with the
// marks of their menu items.

#include "core/widgets/FeatureRegistry.h"

namespace kv::audio {

void registerAudioFeature(core::FeatureRegistry& features);

}  // namespace kv::audio
