#pragma once
// Key texts: how a shortcut is stored and shown ("Space", "Ctrl+Alt+Left", "Num +").
//
// A text is zero or more modifier words ("Ctrl", "Alt", "Shift", any order, any letter case),
// each followed by "+", then one key name of KeyNames.h (letter case ignored). Spaces around
// the parts are ignored. Anything else, the empty text included, is no key.

#include "input/KeyNames.h"

#include <QString>
#include <Qt>

#include <optional>

namespace kv::input {

// A parsed shortcut: the Qt key and its modifiers (Qt::KeypadModifier for the "Num" keys).
struct KeyCombo {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

std::optional<KeyCombo> parseKeyText(const QString& text);

// What a key press in the key field of the keyboard page reads as: the key's name with the
// prefix of the modifiers held, or nothing for keys without a name (a lone Ctrl, keypad digits).
// Only Ctrl, Alt, Shift, Ctrl+Alt and Ctrl+Shift are given as prefixes (Shift+Alt+Left reads
// "Alt+Left"); keypad and punctuation keys always read as their bare name.
std::optional<QString> captureKeyText(int qtKey, Qt::KeyboardModifiers modifiers);

// The combination a key press matches as a shortcut, with all of Ctrl, Alt and Shift as held;
// nothing for keys without a name.
std::optional<KeyCombo> comboForPress(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kv::input
