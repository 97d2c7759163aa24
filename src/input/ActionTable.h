#pragma once
// The player's 89 keyboard actions: the one registry that menus, the control panel, hot keys,
// the mouse wheel and the options dialog all read. Each row holds the action number (also its
// key name in the shortcut file), its default key text, how its name in the options list is
// built, the menu items that show its key, the menu items that must be enabled for the hot key
// to act, and what the hot key does.

#include <array>
#include <span>
#include <string_view>

namespace kv::input {

inline constexpr int kActionCount = 89;

// Name in the options list: a language line, a language line followed by a rate text
// ("1/4 X"), a fixed text ("4 : 3"), or a jump row built from one of the four jump steps.
struct ListName {
  int line = -1;          // language line, -1: none
  std::string_view text;  // appended to the line, or the whole name without a line
  int jumpStep = -1;      // 0..3: "NormalSet" Left/Right, Ctrl+, Alt+, Shift+Left/Right
  bool backward = false;  // jump rows: backward (line 8) or forward (line 9)
};

enum class EffectKind {
  Command,       // run the operation of menu item `command`
  FastBackward,  // fast backward at `rate`
  FastForward,   // fast forward at `rate`
  RelativeJump,  // jump by jump step `value` (0..3), backward when `backward`
  AbsoluteJump,  // to AbsoluteTarget(`value`)
  Speed,         // playback speed: `value` -100 / +100 thousandths, 0 = normal speed
  AspectMode,    // "Video Effects"/"AspectMode" := `value`, then apply
  CustomAspect,  // the custom-aspect dialog (modal), then "AspectMode" := 5 and apply
};

enum class AbsoluteTarget { Start = 0, Middle = 1, End = 2 };

struct ActionEffect {
  EffectKind kind = EffectKind::Command;
  std::string_view command;  // Command: the menu item whose operation runs
  double rate = 0;
  int value = 0;
  bool backward = false;
};

struct ActionDef {
  int number;
  std::string_view defaultKey;
  ListName listName;
  std::array<std::string_view, 2> menuItems;      // items given the key (empty: unused slot)
  std::array<std::string_view, 2> availableWhen;  // items that must be enabled; none: always
  ActionEffect effect;
};

// Actions 1..89, in number order.
std::span<const ActionDef, kActionCount> actionTable();
// The action with that number, or nullptr.
const ActionDef* findAction(int number);
// The action whose menu items include `menuItem`, or nullptr.
const ActionDef* findActionByMenuItem(std::string_view menuItem);

}  // namespace kv::input
