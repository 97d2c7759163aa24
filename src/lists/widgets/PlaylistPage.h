#pragma once
// The side panel's playlist page: the playlists and their entries as a tree (`spSkinTreeView2`,
// a view over PlaylistModel) with its buttons: new playlist (`spSkinSpeedButton1`), the delete
// menu (2), add a folder (3), add a file (4), find (5), find next (6) and play the selected entry
// (7). A double-click plays the entry; files and folders dropped on the tree are added to the
// current playlist; the context menu imports and exports M3U files. A note under the tree tells
// what was left out (missing files, folders that could not be read). PlaylistBrowser does the work;
// the page shows it.

#include "core/widgets/FeatureRegistry.h"
#include "lists/PlaylistBrowser.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTreeView;

namespace kv::lists {

class PlaylistModel;

// What the page asks of its feature.
struct PlaylistPageHooks {
  // Adds dropped or chosen files and folders (shared with the main window's drops).
  std::function<void(const QStringList& paths)> addPaths;
  // Shows the dialog host's page H or I; the text entered, empty on Cancel.
  std::function<QString(open::DialogMode mode)> askText;
};

class PlaylistPage : public QWidget {
  Q_OBJECT
 public:
  PlaylistPage(core::FeatureRegistry& features, PlaylistBrowser& browser, PlaylistPageHooks hooks,
               QWidget* parent = nullptr);

  QTreeView* tree() const { return tree_; }
  // A note under the tree (what an add left out); empty: only the missing files' note.
  void setNote(const QString& note);

  void newPlaylist();
  void addFile();
  void addFolder();
  void find();
  // The tree's context menu: an M3U / M3U8 file read into a new playlist (named after the
  // file), the current playlist written to one.
  void importPlaylist();
  void exportPlaylist();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showSelection();
  void updateButtons();
  void showNote();
  // The M3U file to read or write, through a file dialog of our own; empty on Cancel.
  QString choosePlaylistFile(bool save);

  core::FeatureRegistry& features_;
  PlaylistBrowser& browser_;
  PlaylistPageHooks hooks_;
  PlaylistModel* model_;
  QTreeView* tree_;
  std::array<QPushButton*, 7> buttons_{};
  QLabel* note_;
  QString addNote_;
  bool mirroring_ = false;  // the view is being set from the browser
};

}  // namespace kv::lists
