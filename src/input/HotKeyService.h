#pragma once
// A hot-key service: registers key combinations and reports presses by the identifier it handed
// out. X11HotKeyService (src/input/system) grabs keys on the root window, so they act wherever
// the focus is; LocalHotKeyService is the window-local fallback, fed by the player's windows.

#include "input/KeyText.h"

#include <QtGlobal>

#include <functional>
#include <utility>

namespace kv::input {

// A registered combination was pressed.
struct HotKeyPress {
  quint16 identifier = 0;
  KeyCombo combo;
  // One of the player's windows had the keyboard focus (a DVD menu takes its keys then).
  bool playerFocused = false;
};

class HotKeyService {
 public:
  using PressHandler = std::function<void(const HotKeyPress&)>;

  virtual ~HotKeyService() = default;
  // Registers a combination. Returns a non-zero identifier, unique among the registered ones,
  // or 0 when the combination cannot be had (held by another program, reserved, or already
  // registered here).
  virtual quint16 registerHotKey(const KeyCombo& combo) = 0;
  // Removes every registration.
  virtual void unregisterAll() = 0;
  // Whether the keys act wherever the keyboard focus is; false: only while one of the player's
  // windows has it.
  virtual bool systemWide() const = 0;

  // Where a service that learns of presses itself hands them (on the UI thread).
  void setPressHandler(PressHandler handler) { onPress_ = std::move(handler); }

 protected:
  void deliver(const HotKeyPress& press) const {
    if (onPress_) onPress_(press);
  }

 private:
  PressHandler onPress_;
};

}  // namespace kv::input
