#include "input/system/SystemHotKeys.h"

#include "input/system/PortalHotKeyService.h"
#include "input/system/X11HotKeyService.h"

#include <QGuiApplication>

namespace kv::input {

namespace {

// A Wayland session: Qt on Wayland, or a Wayland display without an X server beside it.
bool waylandSession() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("DISPLAY");
}

}  // namespace

std::unique_ptr<HotKeyService> systemHotKeyService() {
  if (auto x11 = X11HotKeyService::create()) return x11;
  if (waylandSession() && PortalHotKeyService::available())
    return std::make_unique<PortalHotKeyService>();
  return nullptr;
}

}  // namespace kv::input
