#include "lists/PlaylistBrowser.h"

namespace kv::lists {

PlaylistBrowser::PlaylistBrowser(PlaylistLibrary& library, playback::PlayerStateMachine& state,
                                 open::OpenCommands& open, QObject* parent)
    : QObject(parent), library_(library), state_(state), open_(open) {
  connect(&library_, &PlaylistLibrary::changed, this, &PlaylistBrowser::followCurrent);
  followCurrent();
}

PlaylistButtons PlaylistBrowser::buttons() const {
  const bool any = library_.playlistCount() > 0;
  return {any, any, any, any, any && foundOnce_, any && selected_.entry > 0};
}

void PlaylistBrowser::select(TreeNode node) {
  if (node.playlist < 1 || node.playlist > library_.playlistCount() || node.entry < 0 ||
      node.entry > library_.shownCount(node.playlist))
    return;
  selected_ = node;
  // Find next goes on after the node chosen.
  searchPosition_ = positionOf(library_, node) + 1;
  library_.makeCurrent(node.playlist);
  if (node.entry > 0) state_.fields().playlistIndex = node.entry;
  emit selectionChanged();
}

void PlaylistBrowser::playSelected() {
  if (selected_.entry < 1 || creating_) return;
  const EntryRef entry{library_.currentNumber(), state_.state().playlistIndex};
  if (library_.lastStarted() == entry) return;
  open_.openPlaylistEntry();
}

void PlaylistBrowser::createPlaylist(const QString& name) {
  if (name.isEmpty()) return;
  creating_ = true;
  library_.create(name);
  creating_ = false;
}

void PlaylistBrowser::addFiles(const QStringList& paths, bool selectLast) {
  if (paths.isEmpty() || library_.currentNumber() < 1) return;
  library_.appendToCurrent(paths);
  if (!selectLast) return;
  state_.fields().playlistIndex = library_.count();
  followCurrent();
}

QString PlaylistBrowser::offeredName(const QString& stem) const {
  return stem + QLatin1Char(' ') + QString::number(library_.playlistCount() + 1);
}

void PlaylistBrowser::deleteSelected() {
  const TreeNode node = selected_;
  if (node.playlist < 1) return;
  std::int32_t& index = state_.fields().playlistIndex;
  if (node.entry > 0) {
    library_.removeEntry({node.playlist, node.entry});
    index = std::min(index, std::int32_t(library_.count()));
  } else {
    library_.removePlaylist(node.playlist);
    index = 0;
  }
  followCurrent();
}

void PlaylistBrowser::deleteAll() {
  library_.removeAll();
  state_.fields().playlistIndex = 0;
  foundOnce_ = false;
  followCurrent();
}

bool PlaylistBrowser::find(const QString& keyword) {
  keyword_ = keyword;
  const std::optional<FoundNode> found = findNode(library_, keyword_, 0);
  if (found) selectFound(*found);
  return found.has_value();
}

bool PlaylistBrowser::findNext() {
  if (keyword_.isEmpty() || !foundOnce_) return false;
  const std::optional<FoundNode> found = findNode(library_, keyword_, searchPosition_);
  if (found) selectFound(*found);
  return found.has_value();
}

void PlaylistBrowser::selectFound(const FoundNode& found) {
  foundOnce_ = true;
  select(found.node);
  searchPosition_ = found.position + 1;
}

void PlaylistBrowser::followCurrent() {
  const int current = library_.currentNumber();
  const int index = state_.state().playlistIndex;
  if (current < 1)
    selected_ = {};
  else
    selected_ = {current, index >= 1 && index <= library_.count() ? index : 0};
  emit selectionChanged();
}

}  // namespace kv::lists
