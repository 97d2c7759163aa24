#pragma once
// The playlists: named, ordered lists of media file paths, kept in the playlist store
// ("PlayList.Fpl": [LIST] COUNT; [PLAYLIST-n] PLAY_NAME, PLAY_SUM, PLAYFILE1 ..), and their
// exchange with other players as M3U / M3U8 files (UTF-8; relative paths kept relative to the
// list's folder). Qt Core.

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::settings {
class TypedStore;
}

namespace kv::lists {

struct Playlist {
  QString name;
  QStringList paths;  // full paths, in entry order
  bool operator==(const Playlist&) const = default;
};

// Every playlist of the store, in number order. Missing keys read as empty; a count beyond the
// entries there are reads what is there.
std::vector<Playlist> loadPlaylists(settings::TypedStore& store);
// The store holds exactly `playlists` afterwards (old sections beyond them go).
void savePlaylists(settings::TypedStore& store, const std::vector<Playlist>& playlists);

// The entries of an M3U or M3U8 text: comments and blank lines skipped, relative paths resolved
// against `folder`, "file://" URLs made paths. Bytes that are not UTF-8 are read as Latin-1 (old
// M3U files), so no entry is lost.
QStringList readM3u(const QByteArray& text, const QString& folder);
// An M3U8 text of `paths`: those inside `folder` as relative paths, the others absolute.
QByteArray writeM3u(const QStringList& paths, const QString& folder);

Result<QStringList> importM3u(const QString& path);
Result<> exportM3u(const QString& path, const QStringList& paths);

}  // namespace kv::lists
