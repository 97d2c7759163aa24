/*
 * Builds the jump captions from the stored steps and a pack, pairing each step with fixed backward
 * and forward command names.
 */
#include "lang/JumpCaptions.h"

#include "settings/SettingKeys.h"

namespace kv::lang {
namespace {

struct StepCommands {
  const char* backward;
  const char* forward;
};

constexpr StepCommands kStepCommands[4] = {
    {"Backward_5", "Forward_5"},
    {"Backward_30", "Forward_30"},
    {"Backward_1S", "Forward_1S"},
    {"Backward_10S", "Forward_10S"},
};

// Pads the magnitude to two digits and puts the sign in front: 7 gives "07", -5 gives "-05", 123
// stays "123".
QString twoDigits(int value) {
  const QString digits =
      QStringLiteral("%1").arg(qAbs(static_cast<qint64>(value)), 2, 10, QLatin1Char('0'));
  return value < 0 ? QLatin1Char('-') + digits : digits;
}

}  // namespace

JumpSteps readJumpSteps(settings::TypedStore& store) {
  namespace keys = settings::keys::normal_set;
  return {settings::read(keys::LeftRight, store), settings::read(keys::CtrlLeftRight, store),
          settings::read(keys::AltLeftRight, store), settings::read(keys::ShiftLeftRight, store)};
}

QString jumpCaption(int stepSeconds, bool forward, const LanguagePack& pack) {
  const bool inMinutes = stepSeconds >= 60;
  // Whole minutes only: a 90-second step gives 90 / 60 = 1, so "01" followed by the minutes word.
  const QString amount = twoDigits(inMinutes ? stepSeconds / 60 : stepSeconds);
  const QString unit = pack.line(inMinutes ? line::Minutes : line::Seconds);
  const QString direction = pack.line(forward ? line::After : line::Before);
  return amount + QLatin1Char('-') + unit + QLatin1Char(' ') + direction;
}

std::array<JumpCommand, 8> buildJumpCommands(const JumpSteps& steps, const LanguagePack& pack) {
  std::array<JumpCommand, 8> commands;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int s = steps[i];
    // Step i fills slots 2i and 2i+1, the backward one with a negative offset; row i of
    // kStepCommands names them whatever the step's value.
    commands[2 * i] = {kStepCommands[i].backward, jumpCaption(s, false, pack), -s};
    commands[2 * i + 1] = {kStepCommands[i].forward, jumpCaption(s, true, pack), s};
  }
  return commands;
}

}  // namespace kv::lang
