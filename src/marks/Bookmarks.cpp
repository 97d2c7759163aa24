#include "marks/Bookmarks.h"

#include "dvd/Navigator.h"
#include "marks/BookmarkFile.h"
#include "marks/BookmarkNames.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kv::marks {

namespace keys = kv::settings::keys;

QString bookmarkFolder() {
  QString folder = settings::read(keys::normal_set::BookmarkDirectory);
  // An empty or unusable setting falls back to the default folder.
  if (folder.isEmpty() || !QDir().mkpath(folder)) {
    folder = settings::defaultText(keys::normal_set::BookmarkDirectory.def());
    QDir().mkpath(folder);
  }
  return QDir::cleanPath(folder);
}

Bookmarks::Bookmarks(const playback::PlayerState& state, playback::FilterGraph& graph,
                     QObject* parent)
    : QObject(parent), s_(state), graph_(graph) {}

QStringList Bookmarks::labels() const {
  QStringList out;
  for (const QString& path : paths_)
    out << labelOfBookmarkFile(QFileInfo(path).fileName(), s_.discId);
  return out;
}

void Bookmarks::select(int index) {
  selected_ = index >= 0 && index < count() ? index : -1;
  emit changed();
}

void Bookmarks::scan() {
  paths_.clear();
  QDirIterator it(bookmarkFolder(), {QString::number(s_.discId) + QStringLiteral("_*")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!labelOfBookmarkFile(QFileInfo(path).fileName(), s_.discId).isEmpty()) paths_ << path;
  }
  std::sort(paths_.begin(), paths_.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  selected_ = paths_.isEmpty() ? -1 : 0;
  emit changed();
}

Bookmarks::Added Bookmarks::add() {
  Added added;
  added.label = bookmarkLabel(s_.title, s_.chapter, s_.position);
  added.path = bookmarkFolder() + QLatin1Char('/') + bookmarkFileName(s_.discId, added.label);
  kv::dvd::INavigator* nav = graph_.graphActive() ? graph_.dvdNavigator() : nullptr;
  added.saved = nav ? writeBookmarkFile(added.path, nav->saveState())
                    : Result<>(failure(QStringLiteral("no DVD plays")));
  paths_ << added.path;
  selected_ = count() - 1;
  emit changed();
  return added;
}

Result<> Bookmarks::goTo(int index) {
  if (index < 0 || index >= count()) return failure(QStringLiteral("no such bookmark"));
  kv::dvd::INavigator* nav = graph_.graphActive() ? graph_.dvdNavigator() : nullptr;
  if (!nav) return failure(QStringLiteral("no DVD plays"));
  const Result<std::vector<std::uint8_t>> state = readBookmarkFile(paths_[index]);
  if (!state) return failure(state.error());
  if (!nav->restoreState(*state))
    return failure(QStringLiteral("the navigator refused the saved place"));
  return success();
}

void Bookmarks::remove(int index) {
  if (index < 0 || index >= count()) return;
  QFile::remove(paths_[index]);
  QFile::remove(pictureOfBookmark(paths_[index]));
  paths_.removeAt(index);
  if (selected_ >= count()) selected_ = count() - 1;
  emit changed();
}

void Bookmarks::removeAll() {
  for (const QString& path : paths_) {
    QFile::remove(path);
    QFile::remove(pictureOfBookmark(path));
  }
  clear();
}

void Bookmarks::clear() {
  paths_.clear();
  selected_ = -1;
  emit changed();
}

}  // namespace kv::marks
