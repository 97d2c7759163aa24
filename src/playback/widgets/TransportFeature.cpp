#include "playback/widgets/TransportFeature.h"

#include "playback/TransportCommands.h"
#include "playback/widgets/GoToTimePage.h"

namespace kv::playback {

void registerTransportFeature(core::FeatureRegistry& features) {
  registerTransportCommands(features.commands(), features.core().transport());
  registerRepeatCommands(features.commands(), features.core().repeat());
  features.addDialogPage(open::DialogMode::GoToTime,
                         [](open_dialogs::DialogHost& host) { return new GoToTimePage(host); });
}

}  // namespace kv::playback
