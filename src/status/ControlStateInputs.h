#pragma once
// Fills the refresh's inputs from where they live: the settings read at the point of use and
// the transport's check marks of the fast-scan submenus.

#include "playback/Transport.h"
#include "settings/TypedStore.h"
#include "status/ControlStateRules.h"

namespace kv::status {

// "Subtitle"/"Display" (the check of `EnabledSubtitle1`), "Subtitle"/"FontSizePresetIndex"
// and "Audio Effects"/"Output".
void readControlSettings(ControlInputs& inputs,
                         settings::TypedStore& store = settings::mainSettings());

void takeTransportMenus(ControlInputs& inputs, const playback::TransportMenuState& menus);

}  // namespace kv::status
