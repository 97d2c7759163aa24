#pragma once
// The window-local hot-key service: used where no system-wide service exists (Wayland, no
// display). The player's windows hand their key presses to identifierFor(); a registered
// combination then acts as a hot key while one of them has the focus.

#include "input/HotKeyService.h"

#include <map>
#include <utility>

namespace kv::input {

class LocalHotKeyService : public HotKeyService {
 public:
  quint16 registerHotKey(const KeyCombo& combo) override;
  void unregisterAll() override;
  bool systemWide() const override { return false; }

  // The identifier registered for the combination a key press stands for, or 0.
  quint16 identifierFor(int qtKey, Qt::KeyboardModifiers modifiers) const;
  int registeredCount() const { return static_cast<int>(registered_.size()); }

 private:
  using ComboKey = std::pair<int, int>;  // key, modifiers
  std::map<ComboKey, quint16> registered_;
  quint16 lastIdentifier_ = 0;
};

}  // namespace kv::input
