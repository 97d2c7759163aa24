#include "lists/PlaylistLibrary.h"

#include <QFile>

#include <sys/stat.h>

namespace kv::lists {

namespace {
// Every entry is checked at every rebuild: a plain stat, at half the cost of QFileInfo's.
bool fileExists(const QString& path) {
  struct stat st {};
  return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
         S_ISREG(st.st_mode);
}
}  // namespace

PlaylistLibrary::PlaylistLibrary(QObject* parent) : QObject(parent) {}

void PlaylistLibrary::load(settings::TypedStore& store) {
  playlists_ = loadPlaylists(store);
  current_ = playlists_.empty() ? 0 : 1;
  lastStarted_.reset();
  rescan();
  modified_ = false;
}

void PlaylistLibrary::save(settings::TypedStore& store) {
  if (!modified_) return;
  savePlaylists(store, playlists_);
  modified_ = false;
}

QStringList PlaylistLibrary::shownPaths(int number) const {
  QStringList paths;
  if (number < 1 || number > playlistCount()) return paths;
  const Playlist& p = playlist(number);
  for (int stored : shown_[std::size_t(number - 1)]) paths << p.paths[stored];
  return paths;
}

QString PlaylistLibrary::shownPath(int number, int entry) const {
  if (number < 1 || number > playlistCount()) return {};
  const std::vector<int>& shown = shown_[std::size_t(number - 1)];
  if (entry < 1 || entry > int(shown.size())) return {};
  return playlist(number).paths[shown[std::size_t(entry - 1)]];
}

int PlaylistLibrary::missingCount(int number) const {
  return int(playlist(number).paths.size()) - shownCount(number);
}

void PlaylistLibrary::makeCurrent(int number) {
  if (number < 1 || number > playlistCount() || number == current_) return;
  current_ = number;
  checkFiles(number);  // its list is refilled from the files as they are now
  emit currentChanged();
}

int PlaylistLibrary::count() const { return current_ > 0 ? shownCount(current_) : 0; }

QString PlaylistLibrary::path(int entry) const { return shownPath(current_, entry); }

int PlaylistLibrary::create(const QString& name) {
  modified_ = true;
  playlists_.push_back(Playlist{name, {}});
  shown_.emplace_back();
  current_ = playlistCount();
  rescan();
  return current_;
}

void PlaylistLibrary::appendToCurrent(const QStringList& paths) {
  if (current_ < 1) return;
  modified_ = true;
  Playlist& p = playlists_[std::size_t(current_ - 1)];
  p.paths = shownPaths(current_) + paths;
  rescan();
}

void PlaylistLibrary::removeEntry(EntryRef entry) {
  if (entry.playlist < 1 || entry.playlist > playlistCount()) return;
  const std::vector<int>& shown = shown_[std::size_t(entry.playlist - 1)];
  if (entry.entry < 1 || entry.entry > int(shown.size())) return;
  modified_ = true;
  playlists_[std::size_t(entry.playlist - 1)].paths.removeAt(shown[std::size_t(entry.entry - 1)]);
  lastStarted_.reset();  // the numbers after it moved up
  rescan();
}

void PlaylistLibrary::removePlaylist(int number) {
  if (number < 1 || number > playlistCount()) return;
  modified_ = true;
  playlists_.erase(playlists_.begin() + (number - 1));
  shown_.erase(shown_.begin() + (number - 1));
  current_ = std::min(current_, playlistCount());
  lastStarted_.reset();
  rescan();
}

void PlaylistLibrary::removeAll() {
  modified_ = true;
  playlists_.clear();
  shown_.clear();
  current_ = 0;
  lastStarted_.reset();
  rescan();
}

void PlaylistLibrary::rescan() {
  shown_.resize(playlists_.size());
  for (int n = 1; n <= playlistCount(); ++n) checkFiles(n);
  emit changed();
}

void PlaylistLibrary::checkFiles(int number) {
  std::vector<int>& shown = shown_[std::size_t(number - 1)];
  shown.clear();
  const QStringList& paths = playlist(number).paths;
  for (int i = 0; i < paths.size(); ++i)
    if (fileExists(paths[i])) shown.push_back(i);
}

}  // namespace kv::lists
