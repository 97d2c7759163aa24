#pragma once
// Desktop playback: the picture on the desktop, under the icons, while the main window is out of
// the way. On X11 the picture goes to a window of the EWMH desktop type covering the screen,
// lowered below the desktop's own (which draws the icons), so file managers' icons stay on top
// and every other window above. Wayland has no such window type for a client: there the
// command does nothing (docs/ARCHITECTURE.md).

#include "app/VideoView.h"

#include <QPointer>

namespace kv::app {

class DesktopPlayback {
 public:
  ~DesktopPlayback() { stop(); }

  // Whether this session can show a window of the desktop type (X11).
  static bool available();

  // Shows the frames of `frames`, placed as `placement` says, on the desktop; true when the
  // desktop window is up.
  bool start(playback::FrameStore& frames, VideoView::Placement placement);
  void stop();
  bool active() const { return view_ != nullptr; }
  VideoView* view() const { return view_; }

 private:
  QPointer<VideoView> view_;
};

}  // namespace kv::app
