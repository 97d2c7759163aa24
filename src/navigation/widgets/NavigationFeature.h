#pragma once
// The navigation as a feature: its commands, the chapter page of the side panel and the
// run-time items of the stream and chapter menus.

#include "core/widgets/FeatureRegistry.h"

namespace kv::navigation {

void registerNavigationFeature(core::FeatureRegistry& features);

}  // namespace kv::navigation
