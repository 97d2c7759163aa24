#include "lists/widgets/ListsFeature.h"

#include "core/widgets/RunTimeMenuItems.h"
#include "lists/widgets/FavouritesPage.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace kv::lists {

namespace {

// One item per favourite whose file exists, after the four fixed items; Tag = its place in the
// list (a missing file keeps its place but gets no item).
void fillFavouriteMenus(core::PlayerCore& core, const QList<QPointer<QMenu>>& menus) {
  const QStringList& paths = core.favourites().paths();
  QStringList captions;
  std::vector<int> places;
  for (int i = 0; i < paths.size(); ++i)
    if (QFileInfo::exists(paths[i])) {
      captions << favouriteCaption(paths[i]);
      places.push_back(i);
    }
  core::refillRunTimeItems(menus, captions, places, core.commands(),
                           QStringLiteral("FavoriteItem"));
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
  commands.add(QStringLiteral("add-favourite"), {QStringLiteral("Favorites_2")},
               [&core](int) { core.favourites().addCurrent(core.state().mediaPath); });
  commands.add(QStringLiteral("open-favourite"), {QStringLiteral("FavoriteItem")},
               [&core](int index) {
                 core.openCommands().openFavourite(core.favourites().paths().value(index));
               });
  commands.add(QStringLiteral("favourites-manager"), {QStringLiteral("Favorites_3")},
               [&features](int) { features.showDialogPage(open::DialogMode::Favourites); });
}

}  // namespace kv::lists
