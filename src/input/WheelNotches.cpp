/*
 * Turns wheel angle deltas into whole notches, and notches into wheel steps. addAngle keeps the
 * leftover angle in rest_. notch advances the single counter_ that decides which counted notch
 * acts. shuttleMove maps a notch's direction to a shuttle move from the current winding state.
 */
#include "input/WheelNotches.h"

#include "settings/SettingKeys.h"

#include <cstdlib>

namespace kv::input {

namespace keys = kv::settings::keys;

namespace {
constexpr int kNotch = 120;
constexpr int kActingCount = 4;
}  // namespace

WheelSettings readWheelSettings() {
  WheelSettings s;
  s.useWheel = settings::read(keys::start_set::UseWheel);
  s.plain = settings::read(keys::player::Wheel);
  s.ctrl = settings::read(keys::player::CtrlWheel);
  // One default for both directions (the table's first): the wheel up did not read another.
  s.shift = settings::read(keys::player::ShiftWheel);
  return s;
}

int WheelNotches::addAngle(int angleDelta) {
  // A turn the other way starts afresh rather than paying back what the last one left.
  if ((rest_ > 0 && angleDelta < 0) || (rest_ < 0 && angleDelta > 0)) rest_ = 0;
  rest_ += angleDelta;
  // Integer division truncates toward zero, so either sign keeps a remainder smaller than a notch:
  // rest 150 gives 1 notch and leaves 30, and rest -150 gives -1 and leaves -30.
  const int notches = rest_ / kNotch;
  rest_ -= notches * kNotch;
  return notches;
}

WheelStep WheelNotches::notch(const WheelNotch& n, const WheelSettings& settings, bool panelOpen) {
  if (n.ctrl && n.shift) return {};
  if (settings.useWheel && !panelOpen) {
    WheelStep step;
    // Counter values 0 to 3 only count. At 4 the notch acts and the counter restarts at 1 after
    // the increment, so the acting notches are the 5th, 9th, 13th and so on.
    if (counter_ == kActingCount) {
      counter_ = 0;
      const int value = n.ctrl ? settings.ctrl : n.shift ? settings.shift : settings.plain;
      // A stored value outside 0 to 2 leaves the step as Nothing, although the counter was still
      // reset.
      if (value >= 0 && value <= 2) step = {WheelStep::Act, WheelAction(value), n.down};
    }
    ++counter_;
    return step;
  }
  if (n.ctrl || n.shift) return {};
  return {WheelStep::ScrollPage, WheelAction::Chapter, n.down};
}

ShuttleMove shuttleMove(Winding winding, bool down) {
  switch (winding) {
    case Winding::Normal: return down ? ShuttleMove::ScanForward : ShuttleMove::ScanBackward;
    case Winding::Backward: return down ? ShuttleMove::NormalPlay : ShuttleMove::Nothing;
    case Winding::Forward: return down ? ShuttleMove::Nothing : ShuttleMove::NormalPlay;
    case Winding::Other: return ShuttleMove::Nothing;
  }
  return ShuttleMove::Nothing;
}

}  // namespace kv::input
