#pragma once
// The playlists of the player at run time: every playlist of the store with its name and entries,
// which entries name files that exist (only those show and play), the current playlist and its
// playlist list (the existing entries in order, what a playlist item plays). Entries are numbered
// among the existing ones everywhere (the selection, PlaylistIndex, the advance at the end of an
// entry), so the numbers always name files that play.
//
// Every change checks the files again and ends with changed() (the tree is rebuilt); choosing
// another current playlist only refills its list. The store is written at exit (save()).
// UI thread; Qt Core.

#include "lists/Playlists.h"
#include "playback/MediaStarter.h"

#include <QObject>

#include <optional>
#include <vector>

namespace kv::lists {

// An entry as the playlist page names it: playlist number and entry number among the existing
// entries, both from 1.
struct EntryRef {
  int playlist = 0;
  int entry = 0;
  bool operator==(const EntryRef&) const = default;
};

class PlaylistLibrary : public QObject, public playback::PlaylistEntries {
  Q_OBJECT
 public:
  explicit PlaylistLibrary(QObject* parent = nullptr);

  void load(settings::TypedStore& store);
  // Writes the playlists into the store when they changed since load().
  void save(settings::TypedStore& store);

  int playlistCount() const { return int(playlists_.size()); }
  // Playlist `number` (1..playlistCount()).
  const Playlist& playlist(int number) const { return playlists_[std::size_t(number - 1)]; }
  // The existing entries' full paths of playlist `number`, as the last check found them.
  QStringList shownPaths(int number) const;
  int shownCount(int number) const { return int(shown_[std::size_t(number - 1)].size()); }
  QString shownPath(int number, int entry) const;
  // Entries of playlist `number` whose files were missing at the last check.
  int missingCount(int number) const;

  // The current playlist (0 when there is none) and making another one current.
  int currentNumber() const { return current_; }
  void makeCurrent(int number);

  // The playlist list: the current playlist's existing entries.
  int count() const override;
  QString path(int entry) const override;

  // The edits. Each checks the files again and emits changed().
  // A new empty playlist at the end, made current; its number.
  int create(const QString& name);
  // The current playlist rewritten as its existing entries followed by `paths` (the entries
  // whose files went are dropped here, as the Windows player did).
  void appendToCurrent(const QStringList& paths);
  void removeEntry(EntryRef entry);
  void removePlaylist(int number);
  void removeAll();
  // Checks the files again (the tree is rebuilt).
  void rescan();

  // The entry started last from the playlist page (double-clicking it again does nothing).
  std::optional<EntryRef> lastStarted() const { return lastStarted_; }
  void setLastStarted(EntryRef entry) { lastStarted_ = entry; }

 signals:
  void changed();
  void currentChanged();

 private:
  void checkFiles(int number);

  std::vector<Playlist> playlists_;
  std::vector<std::vector<int>> shown_;  // per playlist: stored positions of existing entries
  int current_ = 0;
  std::optional<EntryRef> lastStarted_;
  bool modified_ = false;
};

}  // namespace kv::lists
