/*
 * Shows the video frames in an X11 window of the EWMH desktop type that covers the primary screen.
 * x11Display returns a display only on the xcb platform, so available() is false and start() fails
 * everywhere else. While a view exists, start() returns true without doing anything. The view
 * deletes itself on close, which makes the QPointer read null.
 */
#include "app/window/DesktopPlayback.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kv::app {

namespace {
Display* x11Display() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}
}  // namespace

bool DesktopPlayback::available() { return x11Display() != nullptr; }

bool DesktopPlayback::start(playback::FrameStore& frames, VideoView::Placement placement) {
  // A second start keeps the existing view, and the new placement is ignored.
  if (view_) return true;
  Display* display = x11Display();
  if (!display) return false;
  auto* view = new VideoView(frames);
  view->setObjectName(QStringLiteral("DesktopVideo"));
  view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
  // With this attribute, close() in stop() also destroys the view.
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setPlacement(std::move(placement));
  if (QScreen* screen = QGuiApplication::primaryScreen()) view->setGeometry(screen->geometry());
  // The window type must be set before the window is mapped: window managers read it then.
  const Window window = Window(view->winId());
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  // The property is replaced with one 32-bit atom, the desktop type.
  XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&desktop), 1);
  // The flush sends the property to the server before show() maps the window.
  XFlush(display);
  view->show();
  view->lower();  // below a desktop window that draws the icons
  view_ = view;
  return true;
}

void DesktopPlayback::stop() {
  if (view_) view_->close();
  view_ = nullptr;
}

}  // namespace kv::app
