#pragma once
// What the playlist page does, without its widgets: the selected node (choosing the current
// playlist and PlaylistIndex), play the selected entry, new playlist, adding files, delete and
// delete all, find and find next, and which of the page's buttons may be used. The page shows
// the library's tree and mirrors selected() into its view. UI thread; Qt Core.

#include "lists/PlaylistFind.h"
#include "lists/PlaylistLibrary.h"
#include "media/open/OpenCommands.h"
#include "playback/PlayerState.h"

#include <QObject>

namespace kv::lists {

// The page's buttons beside "new playlist", which may always be used.
struct PlaylistButtons {
  bool remove = false;  // the delete menu
  bool addFolder = false;
  bool addFile = false;
  bool find = false;
  bool findNext = false;
  bool play = false;  // an entry is selected
  bool operator==(const PlaylistButtons&) const = default;
};

class PlaylistBrowser : public QObject {
  Q_OBJECT
 public:
  PlaylistBrowser(PlaylistLibrary& library, playback::PlayerStateMachine& state,
                  open::OpenCommands& open, QObject* parent = nullptr);

  PlaylistLibrary& library() { return library_; }
  TreeNode selected() const { return selected_; }
  PlaylistButtons buttons() const;

  // A node chosen in the tree (also the program's own choices): a playlist becomes current; an
  // entry also sets PlaylistIndex.
  void select(TreeNode node);
  // Plays the selected entry, unless it is the entry started last from here.
  void playSelected();
  // A new playlist, made current; the name is not empty.
  void createPlaylist(const QString& name);
  // Files added at the end of the current playlist (the file dialog: PlaylistIndex := the last
  // one; a folder: PlaylistIndex stays). A new playlist is made when there is none.
  void addFiles(const QStringList& paths, bool selectLast);
  // The name a new playlist is offered: `stem`, a blank and the next number.
  QString offeredName(const QString& stem) const;
  // Delete (the selected entry or playlist) and delete all, from the delete menu.
  void deleteSelected();
  void deleteAll();
  // Find from the first node; find next from after the last node found. True when one matched.
  bool find(const QString& keyword);
  bool findNext();
  // Showing the keyword page starts the next find from the top.
  void resetSearchPosition() { searchPosition_ = 0; }
  // Selects the current playlist's entry PlaylistIndex (the playlist itself when it has no such
  // entry): after every rebuild, and as playback moves from entry to entry.
  void followCurrent();

 signals:
  // The selection moved (the view follows) or the buttons' states may have changed.
  void selectionChanged();

 private:
  void selectFound(const FoundNode& found);

  PlaylistLibrary& library_;
  playback::PlayerStateMachine& state_;
  open::OpenCommands& open_;
  TreeNode selected_;
  QString keyword_;
  int searchPosition_ = 0;
  bool foundOnce_ = false;
  bool creating_ = false;
};

}  // namespace kv::lists
