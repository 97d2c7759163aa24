#pragma once
// The side panel's chapter page: the chapter list as a tree (`spSkinTreeView1`: the source at
// the root; DVD titles with their chapters, or the tracks, or the playlist's entries) and its
// play button (`spSkinSpeedButton01`). A double-click or the button plays the part last chosen;
// the part that plays is selected as playback moves on.

#include "core/PlayerCore.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv::navigation {

class ChapterPage : public QWidget {
  Q_OBJECT
 public:
  explicit ChapterPage(core::PlayerCore& core, QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }

 private:
  void rebuild();
  void followPlayingPart();
  void takeSelection(QTreeWidgetItem* item);
  void playStoredPart();

  core::PlayerCore& core_;
  QTreeWidget* tree_;
  QPushButton* play_;
  int storedPart_ = 0;  // the part a double-click plays (a DVD part argument or an index)
  int followedPart_ = -1;
};

}  // namespace kv::navigation
