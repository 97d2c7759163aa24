#pragma once
// The mouse wheel over the main window: which setting a notch reads, the notch counter (the
// first action at the fifth counted notch, then at every fourth), and what the shuttle does.
//
// A notch is 120 units of angle; high-resolution wheels send parts of it, which add up to whole
// notches. "StartSet"/"UseWheel" and the three "Player" actions are read at every notch, so the
// options take effect at once.

#include <QtGlobal>

namespace kv::input {

// The values of "Player"/"Wheel", "Ctrl+Wheel" and "Shift+Wheel".
enum class WheelAction : int { Chapter = 0, Shuttle = 1, Speed = 2 };

struct WheelSettings {
  bool useWheel = true;
  int plain = 0;  // "Wheel"
  int ctrl = 1;   // "Ctrl+Wheel"
  int shift = 2;  // "Shift+Wheel"
};
WheelSettings readWheelSettings();

struct WheelNotch {
  bool down = false;  // towards the user
  bool ctrl = false;
  bool shift = false;  // Alt plays no part
};

struct WheelStep {
  enum Kind { Nothing, Act, ScrollPage } kind = Nothing;
  WheelAction action = WheelAction::Chapter;  // Act: what to do
  bool down = false;                          // the direction to act or scroll in
};

class WheelNotches {
 public:
  // Adds an angle delta (positive: away from the user) and returns the whole notches it
  // completes, signed; the rest waits for the next part.
  int addAngle(int angleDelta);
  // One notch. It counts when the wheel is on and the side panel is not open; the counted notch
  // that finds the counter at 4 acts. A plain notch that does not count scrolls the side panel's
  // page; Ctrl+Shift does nothing at all.
  WheelStep notch(const WheelNotch& n, const WheelSettings& settings, bool panelOpen);
  int counter() const { return counter_; }

 private:
  int counter_ = 0;  // shared by both directions and all modifiers, for the whole run
  int rest_ = 0;
};

// The shuttle (fast winding) in the state playback is in.
enum class Winding { Normal, Backward, Forward, Other };
enum class ShuttleMove { Nothing, ScanForward, ScanBackward, NormalPlay };
// Down: from normal playback wind forward, from winding backward back to normal; up mirrors it.
ShuttleMove shuttleMove(Winding winding, bool down);

}  // namespace kv::input
