#pragma once
// The player's 89 keyboard actions as data, read by the hot keys, the menus, the command registry
// and the options dialog. Each row holds the action number (also its key name in the shortcut
// file), its default key text, how its name in the options list is built, the menu items that
// show its key, the menu items that must be available for the hot key to act, and the menu
// item whose command the hot key runs (through the command registry).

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
  Command,  // run the command of menu item `command` with its Tag
  Jump,     // run the command of `command` with jump step `step` (0..3), negative when
            // `backward`: the steps are read at every press, so the options act at once
};

struct ActionEffect {
  EffectKind kind = EffectKind::Command;
  std::string_view command;
  int step = 0;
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
