#pragma once
// The subtitles as a feature: the subtitle menu's commands and the font page (page E).

#include "core/widgets/FeatureRegistry.h"

namespace kv::subtitles {

void registerSubtitleFeature(core::FeatureRegistry& features);

}  // namespace kv::subtitles
