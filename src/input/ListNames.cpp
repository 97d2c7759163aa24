/*
 * Builds the names shown in the key list. A jump row's name comes from the four stored jump steps
 * and two language lines. Any other row's name is its language line, if it has one, followed by
 * its fixed text.
 */
#include "input/ListNames.h"

#include "settings/SettingKeys.h"

namespace kv::input {

JumpSteps readJumpSteps() {
  using namespace settings;
  return {read(keys::normal_set::LeftRight), read(keys::normal_set::CtrlLeftRight),
          read(keys::normal_set::AltLeftRight), read(keys::normal_set::ShiftLeftRight)};
}

QString jumpStepName(int seconds, bool backward, const LineLookup& lines) {
  const bool underAMinute = seconds < 60;
  const int amount = underAMinute ? seconds : seconds / 60;
  return QStringLiteral("%1-%2 %3")
      .arg(amount, 2, 10, QLatin1Char('0'))
      .arg(lines(underAMinute ? kLineSecondsUnit : kLineMinutesUnit))
      .arg(lines(backward ? kLineBackward : kLineForward));
}

QString actionListName(const ActionDef& action, const LineLookup& lines, const JumpSteps& steps) {
  const ListName& n = action.listName;
  // A jumpStep outside 0..3, such as -1, falls through to the line-plus-text name.
  if (n.jumpStep >= 0 && n.jumpStep < static_cast<int>(steps.size()))
    return jumpStepName(steps[static_cast<std::size_t>(n.jumpStep)], n.backward, lines);
  QString name = n.line >= 0 ? lines(n.line) : QString();
  name += QString::fromUtf8(n.text.data(), static_cast<qsizetype>(n.text.size()));
  return name;
}

}  // namespace kv::input
