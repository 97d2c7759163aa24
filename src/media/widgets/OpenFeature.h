#pragma once
// The open commands as a feature: their commands and the dialog host's open-media page.

#include "core/widgets/FeatureRegistry.h"

namespace kv::open_dialogs {

void registerOpenFeature(core::FeatureRegistry& features);

}  // namespace kv::open_dialogs
