#pragma once
// The X11 keysym of each named key (KeyNames.h) and its name: what a key grab on an X server
// and the desktop portal's shortcuts are asked for. Letters are the lower-case keysyms the
// keyboard mapping lists first; the "Num" keys are the keypad's own keysyms.

#include "input/KeyText.h"

#include <cstdint>

namespace kv::input {

// The keysym of the combination's key; 0 for a key without one.
std::uint32_t x11KeySym(const KeyCombo& combo);

// The combination as a trigger of the freedesktop shortcuts format the desktop portal takes:
// "CTRL", "ALT", "SHIFT" joined by "+" before the keysym's name ("CTRL+ALT+Left",
// "SHIFT+F1", "KP_Add"); empty for a key without a keysym.
QString shortcutTrigger(const KeyCombo& combo);

}  // namespace kv::input
