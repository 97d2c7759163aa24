/*
 * Hooks the open feature into the registry. The open commands join the command set, and a factory
 * builds an OpenMediaPage on the host it is given for the OpenMedia mode.
 */
#include "media/widgets/OpenFeature.h"

#include "media/open/OpenCommands.h"
#include "media/widgets/OpenMediaPage.h"

namespace kv::open_dialogs {

void registerOpenFeature(core::FeatureRegistry& features) {
  open::registerOpenCommands(features.commands(), features.core().openCommands());
  features.addDialogPage(open::DialogMode::OpenMedia,
                         [](DialogHost& host) { return new OpenMediaPage(host); });
}

}  // namespace kv::open_dialogs
