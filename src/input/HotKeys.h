#pragma once
// Applying the keys of the 89 actions (applyKeys) as menu shortcuts and hot keys,
// suspending the hot keys, and dispatching a pressed hot key to its action.

#include "input/ActionTable.h"
#include "input/CommandRegistry.h"
#include "input/HotKeyService.h"
#include "input/KeyText.h"

#include <QObject>
#include <QtGlobal>

#include <array>
#include <optional>

namespace kv::input {

class HotKeys : public QObject {
  Q_OBJECT
 public:
  HotKeys(HotKeyService& service, CommandRegistry& commands, QObject* parent = nullptr);

  // When "StartSet"/"UseShortCut" is set, gives every action's menu items its key and registers
  // all hot keys anew; otherwise touches nothing.
  void applyKeys();
  // Frees every hot key (minimised to the tray, a key-capturing dialog shown).
  void suspend();

  // A hot key was pressed: runs the action registered under `identifier` when its menu items
  // are available. Returns the action number run, 0 when none.
  int onHotKeyPressed(int keyValue, quint16 identifier);

  // The identifier registered for an action (0: none).
  quint16 identifier(int actionNumber) const;

 signals:
  // The key a menu item shows in its shortcut column; no value: no key.
  void menuKeyChanged(const QString& menuItem, const std::optional<input::KeyCombo>& key);

 private:
  void perform(const ActionDef& action);

  HotKeyService& service_;
  CommandRegistry& commands_;
  std::array<quint16, kActionCount> identifiers_{};
};

}  // namespace kv::input
