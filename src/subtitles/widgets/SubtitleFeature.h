#pragma once
// The subtitles as a feature: the subtitle menu's commands.

#include "core/widgets/FeatureRegistry.h"

namespace kv::subtitles {

void registerSubtitleFeature(core::FeatureRegistry& features);

}  // namespace kv::subtitles
