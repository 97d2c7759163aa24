#pragma once
// The area behaviour shared by both skinned windows: the tooltip on entering an area, focus
// following the mouse, the held flag of the control panel, and a release turned into the
// table's command (with the pop-up point of menu areas). What a command does is the player's.

#include "skin/AreaTables.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

namespace kv::skin {

class SkinWindow;

struct AreaCommand {
  const AreaDef* def = nullptr;  // the table row; def->action and def->arg say what to do
  QString name;                  // the area as reported ("Play_U")
  bool advancedTwin = false;
  QRect rect;      // client coordinates
  QPoint popupAt;  // screen point for menu areas
  int value = 0;   // the seek bar's position (0..200) for Seek
};

class AreaController : public QObject {
  Q_OBJECT
 public:
  AreaController(SkinWindow& window, SkinWindowKind kind);

  // Tooltip texts of language lines; without it line tooltips stay empty.
  std::function<QString(int line)> lineText;
  // Whether the video is in full screen (the windows then leave the focus alone).
  std::function<bool()> isFullScreen;
  // Hears every command a release asks for.
  std::function<void(const AreaCommand&)> onCommand;

  // Set by a press on any control-panel area; cleared on leaving an area and after every
  // release on the seek bar. While set, the seek bar is the user's, not the status display's.
  bool sliderHeld() const { return sliderHeld_; }

 private:
  void enter(const QString& name, const QPoint& pos);
  void leave();
  void focusWindow(bool onArea);
  void release(const QString& name, const QRect& rect);

  SkinWindow& window_;
  SkinWindowKind kind_;
  bool sliderHeld_ = false;
};

}  // namespace kv::skin
