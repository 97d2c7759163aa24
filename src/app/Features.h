#pragma once
// The player's features, each registering its commands and pages from its own folder.

#include "core/widgets/FeatureRegistry.h"

namespace kv::app {

void registerFeatures(core::FeatureRegistry& features);

}  // namespace kv::app
