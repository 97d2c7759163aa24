#pragma once
// Applying the keys of the 89 actions (applyKeys) as menu shortcuts and hot keys,
// suspending the hot keys, and dispatching a pressed hot key to its action.

#include "input/ActionTable.h"
#include "input/HotKeyService.h"
#include "input/KeyText.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace kv::settings {
class TypedStore;
}

namespace kv::input {

// What the actions act on: the player's commands and state, as the main window provides them.
class ActionHandler {
 public:
  virtual ~ActionHandler() = default;
  // Whether a menu item is enabled (the control states of the last refresh).
  virtual bool isCommandEnabled(std::string_view menuItem) const = 0;
  // Runs the operation of a menu item (the same as choosing it).
  virtual void runCommand(std::string_view menuItem) = 0;
  virtual void fastBackward(double rate) = 0;
  virtual void fastForward(double rate) = 0;
  // Relative jump by signed seconds; absolute jump to a second.
  virtual void jumpBy(int seconds) = 0;
  virtual void jumpTo(int second) = 0;
  virtual int durationSeconds() const = 0;
  // Playback speed in thousandths (1000 = normal); setting it also ticks the speed items.
  virtual int speedPermille() const = 0;
  virtual void setSpeedPermille(int permille) = 0;
  // Re-applies the aspect ratio after "Video Effects"/"AspectMode" was written.
  virtual void applyAspectRatio() = 0;
  // Shows the custom-aspect page of the dialog host and returns when it is closed.
  virtual void runCustomAspectDialog() = 0;
};

// Sets the shortcut of a menu item; no value: no shortcut.
using MenuShortcutSetter =
    std::function<void(std::string_view menuItem, const std::optional<KeyCombo>& key)>;

// Playback speed limits and step in thousandths.
inline constexpr int kSpeedMin = 200;
inline constexpr int kSpeedMax = 2000;
inline constexpr int kSpeedNormal = 1000;
// The speed after a speed action: step -100/+100 within the limits, 0 = normal.
int nextSpeed(int permille, int step);

// The second an absolute jump goes to.
int absoluteJumpTarget(AbsoluteTarget target, int durationSeconds);

class HotKeys {
 public:
  HotKeys(HotKeyService& service, ActionHandler& handler, MenuShortcutSetter setMenuShortcut);

  // applyKeys: when "StartSet"/"UseShortCut" is set, gives every action's menu items its
  // key and registers all hot keys anew; otherwise touches nothing.
  void applyKeys();
  // Frees every hot key (minimised to the tray, a key-capturing dialog shown).
  void suspend();

  // onHotKeyPressed: runs the action registered under `identifier` when its menu
  // items are available. Returns the action number run, 0 when none.
  int onHotKeyPressed(int keyValue, quint16 identifier);

  // The identifier registered for an action (0: none).
  quint16 identifier(int actionNumber) const;

 private:
  void perform(const ActionDef& action);

  HotKeyService& service_;
  ActionHandler& handler_;
  MenuShortcutSetter setMenuShortcut_;
  std::array<quint16, kActionCount> identifiers_{};
};

}  // namespace kv::input
