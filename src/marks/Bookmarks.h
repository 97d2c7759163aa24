#pragma once
// The bookmarks of the disc that plays: found in the bookmark folder (and its subfolders) by the
// disc's identifier, added from the main title (the navigator's state in a compound ".bmk" file,
// the picture beside it written by the windows), gone to, and deleted. Stopping clears the list
// shown; only the delete commands remove files. Qt Core; UI thread.

#include "platform/Result.h"
#include "playback/FilterGraph.h"
#include "playback/PlayerState.h"

#include <QObject>
#include <QStringList>

namespace kv::marks {

// The bookmark folder ("NormalSet"/"BookmarkDirectory"), made when missing.
QString bookmarkFolder();

class Bookmarks : public QObject {
  Q_OBJECT
 public:
  Bookmarks(const playback::PlayerState& state, playback::FilterGraph& graph,
            QObject* parent = nullptr);

  // Full paths of the ".bmk" files, in list order; the labels shown for them.
  const QStringList& paths() const { return paths_; }
  QStringList labels() const;
  int count() const { return int(paths_.size()); }
  int selected() const { return selected_; }  // 0-based; -1: none
  void select(int index);

  // The disc's bookmarks from the folder, sorted by path without case.
  void scan();
  // A bookmark here: the navigator's state into "<id>_<label>.bmk". The path is returned (and
  // listed, selected) even when the state could not be saved; the failure says why.
  struct Added {
    QString path;
    QString label;
    Result<> saved;
  };
  Added add();
  // The navigator back to a bookmark; the failure says why (file unreadable, another disc's).
  Result<> goTo(int index);
  // Deletes a bookmark's files and takes it off the list.
  void remove(int index);
  // Deletes every bookmark of the list with its files.
  void removeAll();
  // Stop: the list goes from view; the files stay.
  void clear();

 signals:
  void changed();

 private:
  const playback::PlayerState& s_;
  playback::FilterGraph& graph_;
  QStringList paths_;
  int selected_ = -1;
};

}  // namespace kv::marks
