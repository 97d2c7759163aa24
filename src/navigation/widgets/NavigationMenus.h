#pragma once
// The navigation's run-time menu items: one radio item per DVD subtitle, audio stream and angle
// after the fixed items of `Subtitle1`, `Audio1` and `Angle1`, and the parts of the chapter
// list in `Chapter1` and its pop-up copy (a submenu per DVD title with its chapters, or one item
// per track or playlist entry), the part that plays ticked. Each item runs its command through
// the registry with its Tag.

#include "core/PlayerCore.h"

#include <QObject>
#include <QVector>

#include <functional>

class QMenu;

namespace kv::navigation {

class NavigationMenus : public QObject {
  Q_OBJECT
 public:
  using MenuLookup = std::function<QMenu*(const QString& objectName)>;
  NavigationMenus(core::PlayerCore& core, const MenuLookup& menus, QObject* parent = nullptr);

 private:
  void fillStreamMenus();
  void fillChapterMenus();
  void tickPlayingPart();
  // The part that plays as the chapter items' argument; -1: none.
  int playingPart() const;

  core::PlayerCore& core_;
  QMenu* subtitles_ = nullptr;
  QMenu* audio_ = nullptr;
  QMenu* angles_ = nullptr;
  QVector<QMenu*> chapterMenus_;
  int tickedPart_ = -1;
};

}  // namespace kv::navigation
