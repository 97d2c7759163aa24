#include "lists/widgets/PlaylistAdder.h"

#include "lists/Playlists.h"
#include "lists/SearchTypes.h"
#include "lists/widgets/SearchRunner.h"
#include "media/open/AutoPlay.h"
#include "media/open/OpenCommands.h"

#include <QFileInfo>
#include <QWidget>

namespace kv::lists {

namespace {
constexpr int kPlaylistLine = 155;  // "Playlist", the stem of a new playlist's name
constexpr int kPleaseWaitLine = 321;
}  // namespace

PlaylistAdder::PlaylistAdder(core::PlayerCore& core, PlaylistBrowser& browser, QObject* parent)
    : QObject(parent), core_(core), browser_(browser) {}

PlaylistAdder::~PlaylistAdder() { delete runner_.data(); }

bool PlaylistAdder::searching() const { return runner_ && runner_->running(); }

void PlaylistAdder::add(const QStringList& paths, bool play, QWidget* over) {
  QStringList files, folders;
  for (const QString& path : paths) {
    // A disc image or a disc's folder dropped on the picture plays as its disc (from a virtual
    // drive), as the same path on the command line does; the other paths are only added.
    if (play) {
      const open::AutoPlayChoice disc = open::choiceForPath(path);
      if (disc.kind == open::AutoPlayChoice::DiscImage ||
          (disc.kind == open::AutoPlayChoice::DvdFolder && QFileInfo(path).isDir())) {
        core_.openCommands().openPath(path);
        play = false;
        continue;
      }
    }
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (info.isDir()) {
      folders << info.absoluteFilePath();
    } else if (suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8")) {
      // A playlist file brings its entries (ones that cannot be read bring nothing).
      if (const Result<QStringList> entries = importM3u(info.absoluteFilePath())) files << *entries;
    } else if (info.isFile()) {
      files << info.absoluteFilePath();
    }
  }
  if (folders.isEmpty()) {
    emit noted({});
    return addFound(files, play);
  }
  if (!runner_) runner_ = new SearchRunner(over ? over->window() : nullptr);
  FolderSearch search{folders, listFileTypes(), 0};
  runner_->start(search, core_.language().pack().line(kPleaseWaitLine),
                 over ? over->window() : nullptr,
                 [this, files, play](const FolderSearchResult& result) {
                   emit noted(leftOutNote(result));
                   addFound(files + result.files, play);
                 });
}

void PlaylistAdder::addFound(const QStringList& files, bool play) {
  if (files.isEmpty()) return;
  PlaylistLibrary& library = browser_.library();
  if (library.currentNumber() < 1)
    browser_.createPlaylist(browser_.offeredName(core_.language().pack().line(kPlaylistLine)));
  const int first = library.count() + 1;
  browser_.addFiles(files, false);
  if (!play) return;
  browser_.select({library.currentNumber(), first});
  browser_.playSelected();
}

}  // namespace kv::lists
