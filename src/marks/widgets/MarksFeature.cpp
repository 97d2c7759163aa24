#include "marks/widgets/MarksFeature.h"

#include "core/widgets/RunTimeMenuItems.h"
#include "marks/Wallpaper.h"
#include "marks/widgets/BookmarkPage.h"
#include "marks/widgets/CapturePage.h"
#include "marks/widgets/ResumePage.h"

#include <QMenu>
#include <QPointer>

#include <numeric>

namespace kv::marks {

namespace {

constexpr int kBookmarkPage = 1;
constexpr int kCapturePage = 2;

// The pages once the windows made them.
struct Pages {
  QPointer<BookmarkPage> bookmarks;
  QPointer<CapturePage> captures;
};

// One item per bookmark after the fixed items of `Bookmark1` and the bookmark pop-up.
void fillBookmarkMenus(core::PlayerCore& core, const QList<QPointer<QMenu>>& menus) {
  const QStringList labels = core.bookmarks().labels();
  std::vector<int> positions(std::size_t(labels.size()));
  std::iota(positions.begin(), positions.end(), 0);
  core::refillRunTimeItems(menus, labels, positions, core.commands(),
                           QStringLiteral("BookmarkItem"));
}

}  // namespace

void registerMarksFeature(core::FeatureRegistry& features) {
  core::PlayerCore& core = features.core();
  auto pages = std::make_shared<Pages>();
  features.addSidePanelPage(kBookmarkPage, [&features, pages](QWidget* parent) {
    pages->bookmarks = new BookmarkPage(features, parent);
    return pages->bookmarks.data();
  });
  features.addSidePanelPage(kCapturePage, [&features, pages](QWidget* parent) {
    pages->captures = new CapturePage(features, parent);
    return pages->captures.data();
  });
  features.addDialogPage(open::DialogMode::Resume,
                         [](open_dialogs::DialogHost& host) { return new ResumePage(host); });
  const QList<QPointer<QMenu>> bookmarkMenus{features.menu(QStringLiteral("Bookmark1")),
                                             features.menu(QStringLiteral("Bookmark2"))};
  if (QMenu* menu = bookmarkMenus.first())
    QObject::connect(&core.bookmarks(), &Bookmarks::changed, menu,
                     [&core, bookmarkMenus] { fillBookmarkMenus(core, bookmarkMenus); });

  input::CommandRegistry& commands = features.commands();
  commands.add(QStringLiteral("add-bookmark"), {QStringLiteral("AddBookmark1")},
               [&core, pages](int) {
                 core.commands().run(QStringLiteral("BrowserBookmark1"));
                 if (pages->bookmarks) pages->bookmarks->addBookmark();
               });
  commands.add(QStringLiteral("go-to-bookmark"), {QStringLiteral("BookmarkItem")},
               [&core](int index) {
                 // A bookmark that cannot be read leaves playback where it is.
                 if (const Result<> gone = core.bookmarks().goTo(index); !gone)
                   qWarning("bookmark %d: %s", index, qPrintable(gone.error()));
               });
  commands.add(QStringLiteral("capture-frame"), {QStringLiteral("CaptureImage_1")},
               [&core, pages](int) {
                 core.commands().run(QStringLiteral("CaptureImage_2"));
                 if (pages->captures) pages->captures->capture();
               });
  features.addPageDeletes(
      kBookmarkPage, [&core] { core.bookmarks().remove(core.bookmarks().selected()); },
      [&core] { core.bookmarks().removeAll(); });
  features.addPageDeletes(
      kCapturePage, [&core] { core.captures().remove(core.captures().selected()); },
      [&core] { core.captures().removeAll(); });
  commands.add(QStringLiteral("save-capture"), {QStringLiteral("Save1")}, [pages](int) {
    if (pages->captures) pages->captures->saveSelected();
  });
  commands.add(QStringLiteral("save-all-captures"), {QStringLiteral("SaveAll")}, [pages](int) {
    if (pages->captures) pages->captures->saveAll();
  });
  const struct {
    const char* id;
    const char* control;
    WallpaperStyle style;
  } wallpapers[] = {{"wallpaper-centred", "CaptureImage_31", WallpaperStyle::Centred},
                    {"wallpaper-tiled", "CaptureImage_32", WallpaperStyle::Tiled},
                    {"wallpaper-stretched", "CaptureImage_33", WallpaperStyle::Stretched}};
  for (const auto& w : wallpapers)
    commands.add(QLatin1String(w.id), {QLatin1String(w.control)}, [&core, pages, w](int) {
      if (!pages->captures) return;
      // Centred takes a capture first when none is chosen.
      if (core.captures().selected() < 0 && w.style == WallpaperStyle::Centred)
        core.commands().run(QStringLiteral("CaptureImage_1"));
      pages->captures->setAsWallpaper(w.style);
    });
}

}  // namespace kv::marks
