#pragma once
// The captions and offsets of the eight relative-jump commands, built from the four jump steps
// of the options and the loaded pack: "05-秒 之前" for five seconds back, "10-分 之后" for ten
// minutes forward. Steps of a minute or more show whole minutes only.

#include "lang/LanguagePack.h"

#include <QString>

#include <array>

namespace kv::settings {
class TypedStore;
}

namespace kv::lang {

struct JumpCommand {
  const char* objectName;  // the menu command
  QString caption;
  int offsetSeconds;  // added to the position when the command runs
};

// Steps in seconds: Left/Right, Ctrl+Left/Right, Alt+Left/Right, Shift+Left/Right.
using JumpSteps = std::array<int, 4>;

// The steps as the options hold them (section "NormalSet").
JumpSteps readJumpSteps(settings::TypedStore& store);

QString jumpCaption(int stepSeconds, bool forward, const LanguagePack& pack);

// In the order Backward_5, Forward_5, Backward_30, Forward_30, Backward_1S, Forward_1S,
// Backward_10S, Forward_10S (each step's backward command, then its forward one).
std::array<JumpCommand, 8> buildJumpCommands(const JumpSteps& steps, const LanguagePack& pack);

}  // namespace kv::lang
