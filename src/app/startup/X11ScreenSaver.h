#pragma once
// The X server's own screen saver, for desktops without the freedesktop service.

namespace kv::app {

// Suspends (true) or resumes (false) the X screen saver of the application's display. False when
// Qt does not run on X11 or the server lacks the XScreenSaver extension.
bool suspendX11ScreenSaver(bool suspend);

}  // namespace kv::app
