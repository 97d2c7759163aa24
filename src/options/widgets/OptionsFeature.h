#pragma once
// The options dialog as a feature: its command (`Configure1`, its hot key and the control
// panel's "Configure" area), and what the player applies after the dialog's OK.

#include "core/widgets/FeatureRegistry.h"

namespace kv::options {

void registerOptionsFeature(core::FeatureRegistry& features);

// After OK: the language and the skin when their choice changed, and in every case the jump
// captions, the window options, the subtitles' arrangement and font, the control states, and
// the file associations and disc handlers (src/desktop).
void applyChangedOptions(core::FeatureRegistry& features);

}  // namespace kv::options
