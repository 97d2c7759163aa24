#pragma once
// The transport as a feature: its commands and the dialog host's go-to-time page.

#include "core/widgets/FeatureRegistry.h"

namespace kv::playback {

void registerTransportFeature(core::FeatureRegistry& features);

}  // namespace kv::playback
