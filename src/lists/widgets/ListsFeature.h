#pragma once
// Playlists and the media library as a feature: the favourites' menu items (`Favorites`,
// `Favorites2`), their commands (add the current file, open one, the manager on page F).

#include "core/widgets/FeatureRegistry.h"

namespace kv::lists {

void registerListsFeature(core::FeatureRegistry& features);

}  // namespace kv::lists
