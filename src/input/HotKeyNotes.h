#pragma once
// The texts of the keyboard page's note on the hot keys, in the built-in languages (simplified
// and traditional Chinese) and English for every other pack. They are not lines of the language
// packs: a pack from outside need not carry them.

#include <QString>
#include <QStringView>

namespace kv::input {

struct HotKeyNoteTexts {
  QString heldElsewhere;  // heading of the keys other programs hold
  QString windowOnly;     // no system-wide keys on this desktop
};

// The texts for the interface's locale ("zh_CN", "zh_TW"; anything else reads English).
const HotKeyNoteTexts& hotKeyNoteTexts(QStringView locale);

}  // namespace kv::input
