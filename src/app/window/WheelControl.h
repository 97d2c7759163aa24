#pragma once
// The mouse wheel and the pointer over the main window. A wheel notch runs the action its
// setting names (next or previous chapter, the shuttle, the speed) at every fourth counted
// notch, or scrolls the side panel's bookmark or capture page while the panel is open; the
// counting is input::WheelNotches. Moving the pointer over the main window gives it the
// keyboard focus, except in full screen.

#include "input/WheelNotches.h"

#include <QObject>

#include <functional>

class QWheelEvent;
class QWidget;

namespace kv::core {
class PlayerCore;
}

namespace kv::app {

class VideoArea;

class WheelControl : public QObject {
  Q_OBJECT
 public:
  WheelControl(core::PlayerCore& core, QWidget& window, VideoArea& area,
               std::function<bool()> fullScreen);

  // A wheel event that reached the main window.
  void wheel(QWheelEvent* event);
  const input::WheelNotches& notches() const { return notches_; }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void notch(bool down, bool ctrl, bool shift);
  void act(input::WheelAction action, bool down);
  void shuttle(bool down);
  // The bookmark or capture page in view scrolls by a few lines; other pages stay.
  void scrollPage(bool down);

  core::PlayerCore& core_;
  QWidget& window_;
  VideoArea& area_;
  std::function<bool()> fullScreen_;
  input::WheelNotches notches_;
};

}  // namespace kv::app
