// The wheel's notch counter, its whole notches out of high-resolution parts, which setting a
// notch reads and the shuttle's moves.
#include "input/WheelNotches.h"

#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv::input {
namespace {

namespace sk = settings::keys;

// All thirteen notches are plain or Ctrl-only, with the wheel in use and the panel closed, so each
// one counts; counting n from 1, the acting ones are 5, 9 and 13. That is four notches of run-in
// and then every fourth, whichever way the wheel turns.
TEST(WheelNotches, TheFifthCountedNotchActsThenEveryFourth) {
  WheelNotches wheel;
  const WheelSettings defaults;
  std::vector<int> acted;
  for (int n = 1; n <= 13; ++n) {
    // Directions and modifiers share the one counter.
    const WheelNotch notch{n % 2 == 0, n % 3 == 0, false};
    if (wheel.notch(notch, defaults, false).kind == WheelStep::Act) acted.push_back(n);
  }
  EXPECT_EQ(acted, (std::vector<int>{5, 9, 13}));
}

// One row of the table: the notch with its direction and modifiers, the settings and panel state
// it meets, the step kind expected, the action (read only when the kind is Act) and whether the
// notch advances the counter.
struct NotchCase {
  const char* name;
  WheelNotch notch;
  WheelSettings settings;
  bool panelOpen;
  WheelStep::Kind kind;
  WheelAction action;
  bool counts;
};

TEST(WheelNotches, EachModifierReadsItsSettingAndOnlyThePlainWheelScrolls) {
  const WheelSettings defaults;
  WheelSettings off;
  off.useWheel = false;
  // The aggregate order is useWheel, plain, ctrl, shift, with 0 for Chapter, 1 for Shuttle and 2
  // for Speed, as the defaults rows show. So swapped gives plain 2 (Speed) and Ctrl 0 (Chapter),
  // and outOfRange puts plain at 7, which names no action yet still counts.
  const WheelSettings swapped{true, 2, 0, 1};
  WheelSettings outOfRange{true, 7, -1, 1};
  const NotchCase cases[] = {
      {"plain", {true, false, false}, defaults, false, WheelStep::Act, WheelAction::Chapter, true},
      {"ctrl", {true, true, false}, defaults, false, WheelStep::Act, WheelAction::Shuttle, true},
      {"shift", {false, false, true}, defaults, false, WheelStep::Act, WheelAction::Speed, true},
      {"plain set", {true, false, false}, swapped, false, WheelStep::Act, WheelAction::Speed, true},
      {"ctrl set", {true, true, false}, swapped, false, WheelStep::Act, WheelAction::Chapter, true},
      {"no such action", {true, false, false}, outOfRange, false, WheelStep::Nothing, {}, true},
      {"ctrl+shift", {true, true, true}, defaults, false, WheelStep::Nothing, {}, false},
      {"panel open", {true, false, false}, defaults, true, WheelStep::ScrollPage, {}, false},
      {"panel open ctrl", {true, true, false}, defaults, true, WheelStep::Nothing, {}, false},
      {"wheel off", {false, false, false}, off, false, WheelStep::ScrollPage, {}, false},
      {"wheel off shift", {false, false, true}, off, false, WheelStep::Nothing, {}, false},
  };
  for (const NotchCase& c : cases) {
    SCOPED_TRACE(c.name);
    WheelNotches wheel;
    // Four plain counted notches leave the counter at 4. A counted notch then acts and leaves it
    // at 1, while an uncounted one leaves it at 4, which the last check reads.
    for (int i = 0; i < 4; ++i) wheel.notch({}, defaults, false);  // the next counted one acts
    const WheelStep step = wheel.notch(c.notch, c.settings, c.panelOpen);
    EXPECT_EQ(step.kind, c.kind);
    if (step.kind == WheelStep::Act) EXPECT_EQ(step.action, c.action);
    // Act and ScrollPage both carry the notch's direction through.
    if (step.kind != WheelStep::Nothing) EXPECT_EQ(step.down, c.notch.down);
    EXPECT_EQ(wheel.counter(), c.counts ? 1 : 4);
  }
}

// One notch is 120 units. 40 and 40 give 80 and nothing; 60 more makes 140, one notch with 20
// kept; 20 plus 100 makes 120, one more notch. Then -60 and -60 reach -120 for one notch back,
// -360 gives three, and 0 gives none.
TEST(WheelNotches, PartsOfANotchAddUpAndATurnBackStartsAfresh) {
  WheelNotches wheel;
  EXPECT_EQ(wheel.addAngle(40), 0);
  EXPECT_EQ(wheel.addAngle(40), 0);
  EXPECT_EQ(wheel.addAngle(60), 1);   // 140: one notch, 20 left over
  EXPECT_EQ(wheel.addAngle(100), 1);  // 120
  EXPECT_EQ(wheel.addAngle(-60), 0);  // the other way drops the rest
  EXPECT_EQ(wheel.addAngle(-60), -1);
  EXPECT_EQ(wheel.addAngle(-360), -3);
  EXPECT_EQ(wheel.addAngle(0), 0);
}

// Both sections are erased first so the defaults show, and again at the end so the shared main
// settings hold none of these values for later tests. Player holds the plain-wheel choice and
// StartSet the use-wheel switch.
TEST(WheelNotches, TheSettingsAreReadAsStoredWithOneShiftDefault) {
  settings::mainSettings().eraseSection(QStringLiteral("Player"));
  settings::mainSettings().eraseSection(QStringLiteral("StartSet"));
  WheelSettings s = readWheelSettings();
  EXPECT_TRUE(s.useWheel);
  EXPECT_EQ(s.plain, 0);
  EXPECT_EQ(s.ctrl, 1);
  EXPECT_EQ(s.shift, 2);  // the speed, in both directions
  settings::write(sk::player::Wheel, 1);
  settings::write(sk::start_set::UseWheel, false);
  s = readWheelSettings();
  EXPECT_FALSE(s.useWheel);
  EXPECT_EQ(s.plain, 1);
  settings::mainSettings().eraseSection(QStringLiteral("Player"));
  settings::mainSettings().eraseSection(QStringLiteral("StartSet"));
}

// From normal play, a notch down scans forward and a notch up scans backward. From a backward scan
// only down returns to normal play, and from a forward scan only up does. A notch that winds
// further the same way, or any notch in the Other state, does nothing.
TEST(WheelNotches, TheShuttleWindsFromNormalPlayAndComesBackFromTheOtherWay) {
  struct Case {
    Winding winding;
    bool down;
    ShuttleMove move;
  };
  const Case cases[] = {
      {Winding::Normal, true, ShuttleMove::ScanForward},
      {Winding::Normal, false, ShuttleMove::ScanBackward},
      {Winding::Backward, true, ShuttleMove::NormalPlay},
      {Winding::Backward, false, ShuttleMove::Nothing},
      {Winding::Forward, false, ShuttleMove::NormalPlay},
      {Winding::Forward, true, ShuttleMove::Nothing},
      {Winding::Other, true, ShuttleMove::Nothing},
      {Winding::Other, false, ShuttleMove::Nothing},
  };
  // The winding as its integer and the direction name the failing row.
  for (const Case& c : cases)
    EXPECT_EQ(shuttleMove(c.winding, c.down), c.move) << int(c.winding) << " " << c.down;
}

}  // namespace
}  // namespace kv::input
