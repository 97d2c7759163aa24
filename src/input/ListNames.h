#pragma once
// The names of the actions in the key list of the options dialog, built from language lines.

#include "input/ActionTable.h"

#include <QString>

#include <array>
#include <functional>

namespace kv::input {

// Text of a line of the loaded language pack, by number.
using LineLookup = std::function<QString(int line)>;

// Language lines the key list uses.
inline constexpr int kLineBackward = 8;
inline constexpr int kLineForward = 9;
inline constexpr int kLineSecondsUnit = 14;
inline constexpr int kLineMinutesUnit = 15;

// The four jump steps in seconds: "NormalSet" "Left/Right", "Ctrl+Left/Right",
// "Alt+Left/Right", "Shift+Left/Right".
using JumpSteps = std::array<int, 4>;
JumpSteps readJumpSteps();

// The name of a jump row: "05-<seconds> <backward>" below a minute, else whole minutes
// "10-<minutes> <forward>".
QString jumpStepName(int seconds, bool backward, const LineLookup& lines);

QString actionListName(const ActionDef& action, const LineLookup& lines, const JumpSteps& steps);

}  // namespace kv::input
