#pragma once
// The visualisation in the player: while a source without a picture plays, 25 times a second
// the audio before the effect chain is analysed ("Audio Effects"/"VisID", read at start-up: 1
// the waveform, 3 the spectrum, anything else nothing), drawn off screen and shown on the video
// window whole.

#include "core/widgets/FeatureRegistry.h"

namespace kv::visual {

void registerVisualFeature(core::FeatureRegistry& features);

}  // namespace kv::visual
