#include "lists/widgets/ListsFeature.h"

#include "core/widgets/RunTimeMenuItems.h"
#include "lists/PlaylistBrowser.h"
#include "lists/widgets/FavouritesPage.h"
#include "lists/widgets/MediaSearchPage.h"
#include "lists/widgets/NameEntryPage.h"
#include "lists/widgets/PlaylistAdder.h"
#include "lists/widgets/PlaylistPage.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace kv::lists {

namespace {

constexpr int kPlaylistPage = 5;
constexpr int kPlaylistLine = 155;  // "Playlist": new playlists are offered "Playlist n"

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

// The playlist feature's parts, shared by its pages and commands.
struct PlaylistParts {
  PlaylistBrowser* browser = nullptr;
  PlaylistAdder* adder = nullptr;
  QPointer<PlaylistPage> page;
  QPointer<NameEntryPage> namePage;
  QPointer<NameEntryPage> keywordPage;
  QPointer<MediaSearchPage> searchPage;
};

void registerFavourites(core::FeatureRegistry& features) {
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

// Pages H and I: the text entered, empty on Cancel.
QString askText(core::FeatureRegistry& features, const PlaylistParts& parts,
                open::DialogMode mode) {
  if (!features.showDialogPage(mode)) return {};
  // The pages come with the dialog host, made when it is first shown.
  const QPointer<NameEntryPage>& page =
      mode == open::DialogMode::PlaylistName ? parts.namePage : parts.keywordPage;
  return page ? page->text() : QString();
}

// Media search: page G, then the new playlist's name on page H; the ticked files fill it.
void searchMedia(core::FeatureRegistry& features, const PlaylistParts& parts) {
  if (!features.showDialogPage(open::DialogMode::Search) || !parts.searchPage) return;
  const QStringList ticked = parts.searchPage->tickedResults();
  const QString name = askText(features, parts, open::DialogMode::PlaylistName);
  if (name.isEmpty()) return;  // the results are dropped
  parts.browser->createPlaylist(name);
  features.commands().run(QStringLiteral("PlayList1"));  // the playlist page, shown and open
  parts.browser->addFiles(ticked, false);
}

void registerPlaylists(core::FeatureRegistry& features) {
  core::PlayerCore& core = features.core();
  auto parts = std::make_shared<PlaylistParts>();
  parts->browser =
      new PlaylistBrowser(core.playlists(), core.stateMachine(), core.openCommands(), &core);
  parts->adder = new PlaylistAdder(core, *parts->browser, parts->browser);
  QObject::connect(&core.transport(), &playback::Transport::playlistEntrySelected, parts->browser,
                   &PlaylistBrowser::followCurrent);

  features.addDialogPage(
      open::DialogMode::PlaylistName, [&core, parts](open_dialogs::DialogHost& host) {
        parts->namePage = new NameEntryPage(host, {"spSkinEdit1", 304, 260}, [&core, parts] {
          return parts->browser->offeredName(core.language().pack().line(kPlaylistLine));
        });
        return parts->namePage.data();
      });
  features.addDialogPage(open::DialogMode::Keyword, [parts](open_dialogs::DialogHost& host) {
    parts->keywordPage = new NameEntryPage(host, {"spSkinEdit2", 305, 280}, {});
    QObject::connect(parts->keywordPage, &NameEntryPage::shown, parts->browser,
                     &PlaylistBrowser::resetSearchPosition);
    return parts->keywordPage.data();
  });
  features.addDialogPage(open::DialogMode::Search, [&core, parts](open_dialogs::DialogHost& host) {
    parts->searchPage = new MediaSearchPage(host, [&core] { return core.prompts(); });
    return parts->searchPage.data();
  });
  features.addSidePanelPage(kPlaylistPage, [&features, parts](QWidget* parent) {
    PlaylistPageHooks hooks;
    hooks.addPaths = [parts](const QStringList& paths) {
      parts->adder->add(paths, false, parts->page);
    };
    hooks.askText = [&features, parts](open::DialogMode mode) {
      return askText(features, *parts, mode);
    };
    parts->page = new PlaylistPage(features, *parts->browser, std::move(hooks), parent);
    QObject::connect(parts->adder, &PlaylistAdder::noted, parts->page, &PlaylistPage::setNote);
    return parts->page.data();
  });
  features.addPageDeletes(
      kPlaylistPage, [parts] { parts->browser->deleteSelected(); },
      [parts] { parts->browser->deleteAll(); });
  features.setDropHandler([parts](const QStringList& paths, bool onPicture) {
    parts->adder->add(paths, onPicture, parts->page);
  });
  features.commands().add(QStringLiteral("media-search"), {QStringLiteral("Search1")},
                          [&features, parts](int) { searchMedia(features, *parts); });
}

}  // namespace

void registerListsFeature(core::FeatureRegistry& features) {
  registerFavourites(features);
  registerPlaylists(features);
}

}  // namespace kv::lists
