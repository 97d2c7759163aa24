#pragma once
// The shortcut file "ShortCutInf.ini", section "ShortCut": the key text of each action under
// its number ("1" .. "89"), and the read-only named keys whose texts the control panel shows
// beside its own copies of the repeat, audio-output and aspect commands.

#include "input/ActionTable.h"

#include <QString>

#include <array>
#include <string_view>

namespace kv::settings {
class TypedStore;
}

namespace kv::input {

inline constexpr std::string_view kShortcutSection = "ShortCut";

// The stored key text of an action, or its default when none is stored.
QString readActionKey(const ActionDef& action, settings::TypedStore& store);
void writeActionKey(const ActionDef& action, const QString& keyText, settings::TypedStore& store);

struct NamedShortcut {
  std::string_view key;  // entry of section "ShortCut"
  std::string_view defaultText;
  std::string_view command;  // the control panel's menu command
};

// In the control panel's command order.
// clang-format off
inline constexpr std::array<NamedShortcut, 23> kControlPanelShortcuts{{
  {"Repeat1", "F1", "RepeatOff"},
  {"Repeat2", "F2", "RepeatTitle"},
  {"Repeat3", "F3", "RepeatChapter"},
  {"Repeat4", "F4", "ABRepeat"},
  {"Repeat5", "Shift+A", "SetA"},
  {"Repeat6", "Shift+B", "SetB"},
  {"Repeat7", "Shift+C", "ClearABPoint"},
  {"Repeat8", "F5", "LearningMode05Seconds"},
  {"Repeat9", "F6", "LearningMode10Seconds"},
  {"Repeat10", "F7", "LearningMode15Seconds"},
  {"Repeat11", "F8", "LearningMode20Seconds"},
  {"AudioEffect1", "N", "NormalOutput1"},
  {"AudioEffect2", "[", "MixesLeftChannel1"},
  {"AudioEffect3", "]", "MixesRightChannel1"},
  {"AudioEffect4", "Up", "VolumeUp1"},
  {"AudioEffect5", "Down", "VolumeDown1"},
  {"AudioEffect6", "M", "Mute1"},
  {"VideoEffect1", "Shift+F1", "AR1"},
  {"VideoEffect2", "Shift+F2", "AR2"},
  {"VideoEffect3", "Shift+F3", "AR3"},
  {"VideoEffect4", "Shift+F4", "AR4"},
  {"VideoEffect5", "Shift+F5", "AR5"},
  {"VideoEffect6", "Shift+F6", "AR6"},
}};
// clang-format on

// The shortcut text of a control-panel command (never written back).
QString readNamedShortcut(const NamedShortcut& named, settings::TypedStore& store);

}  // namespace kv::input
