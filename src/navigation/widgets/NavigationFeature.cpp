#include "navigation/widgets/NavigationFeature.h"

#include "navigation/NavigationCommands.h"
#include "navigation/widgets/ChapterPage.h"
#include "navigation/widgets/NavigationMenus.h"

#include <QMenu>

namespace kv::navigation {

void registerNavigationFeature(core::FeatureRegistry& features) {
  core::PlayerCore& core = features.core();
  registerNavigationCommands(features.commands(), core.dvd(), core.chapters());
  features.addSidePanelPage(0, [&core](QWidget* parent) { return new ChapterPage(core, parent); });
  // The menus own their items; the filler lives as long as the first of them.
  if (QMenu* owner = features.menu(QStringLiteral("Chapter1")))
    new NavigationMenus(
        core, [&features](const QString& name) { return features.menu(name); }, owner);
}

}  // namespace kv::navigation
