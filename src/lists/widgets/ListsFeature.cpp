#include "lists/widgets/ListsFeature.h"

#include "lists/widgets/FavouritesPage.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace kv::lists {

namespace {

constexpr char kRunTimeItem[] = "kvRunTimeItem";

// One item per favourite whose file exists, after the four fixed items; Tag = its place in the
// list (a missing file keeps its place but gets no item).
void fillFavouriteMenus(core::PlayerCore& core, const QList<QPointer<QMenu>>& menus) {
  const QStringList& paths = core.favourites().paths();
  for (QMenu* menu : menus) {
    if (!menu) continue;
    for (QAction* old : menu->actions())
      if (old->property(kRunTimeItem).toBool()) {
        menu->removeAction(old);
        old->deleteLater();
      }
    for (int i = 0; i < paths.size(); ++i) {
      if (!QFileInfo::exists(paths[i])) continue;
      QAction* item = menu->addAction(favouriteCaption(paths[i]));
      item->setObjectName(QStringLiteral("FavoriteItem%1").arg(i));
      item->setProperty(kRunTimeItem, true);
      QObject::connect(item, &QAction::triggered, menu, [&core, i] {
        core.commands().run(QStringLiteral("FavoriteItem"), i);
      });
    }
  }
}

}  // namespace

void registerListsFeature(core::FeatureRegistry& features) {
  core::PlayerCore& core = features.core();
  features.addDialogPage(open::DialogMode::Favourites, [&core](open_dialogs::DialogHost& host) {
    return new FavouritesPage(host, core.favourites());
  });
  const QList<QPointer<QMenu>> menus{features.menu(QStringLiteral("Favorites")),
                                     features.menu(QStringLiteral("Favorites2"))};
  if (QMenu* menu = menus.first()) {
    QObject::connect(&core.favourites(), &Favourites::saved, menu,
                     [&core, menus] { fillFavouriteMenus(core, menus); });
    fillFavouriteMenus(core, menus);
  }

  input::CommandRegistry& commands = features.commands();
  commands.add(QStringLiteral("add-favourite"), {QStringLiteral("Favorites_2")}, [&core](int) {
    core.favourites().addCurrent(core.state().mediaPath);
  });
  commands.add(QStringLiteral("open-favourite"), {QStringLiteral("FavoriteItem")},
               [&core](int index) {
                 core.openCommands().openFavourite(core.favourites().paths().value(index));
               });
  commands.add(QStringLiteral("favourites-manager"), {QStringLiteral("Favorites_3")},
               [&features](int) { features.showDialogPage(open::DialogMode::Favourites); });
}

}  // namespace kv::lists
