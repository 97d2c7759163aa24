/*
 * Copies the settings the control-state refresh needs, and the fast-scan menu tags, into a
 * ControlInputs. Each function writes only its own fields and leaves every other field as it was.
 */
#include "status/ControlStateInputs.h"

#include "settings/SettingKeys.h"

namespace kv::status {

void readControlSettings(ControlInputs& inputs, settings::TypedStore& store) {
  namespace keys = settings::keys;
  inputs.subtitlesShown = settings::read(keys::subtitle::Display, store);
  inputs.subtitleSizePreset = settings::read(keys::subtitle::FontSizePresetIndex, store);
  inputs.audioOutput = settings::read(keys::audio_effects::Output, store);
}

void takeTransportMenus(ControlInputs& inputs, const playback::TransportMenuState& menus) {
  inputs.fastForwardTag = menus.fastForwardTag;
  inputs.fastBackwardTag = menus.fastBackwardTag;
}

}  // namespace kv::status
