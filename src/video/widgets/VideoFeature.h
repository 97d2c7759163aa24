#pragma once
// The picture's feature: the video page (side panel page 3), the user-ratio page (dialog host
// page A) and the commands of the presets, aspect modes, zoom items, picture shifts and the
// flip.

#include "core/widgets/FeatureRegistry.h"

namespace kv::video {

void registerVideoFeature(core::FeatureRegistry& features);

}  // namespace kv::video
