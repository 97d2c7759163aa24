#pragma once
// A system-wide hot-key service: registers key combinations and reports presses by the
// identifier it handed out. The X11 service grabs keys on the root window; LocalHotKeyService
// is the window-local fallback where no such service exists.

#include "input/KeyText.h"

#include <QtGlobal>

namespace kv::input {

class HotKeyService {
 public:
  virtual ~HotKeyService() = default;
  // Registers a combination. Returns a non-zero identifier, unique among the registered ones,
  // or 0 when the combination cannot be had (held by another program, reserved, or already
  // registered here).
  virtual quint16 registerHotKey(const KeyCombo& combo) = 0;
  // Removes every registration.
  virtual void unregisterAll() = 0;
};

}  // namespace kv::input
