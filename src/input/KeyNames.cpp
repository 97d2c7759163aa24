#include "input/KeyNames.h"

#include <algorithm>

namespace kv::input {

namespace {

// Shifted symbols of the US layout -> the key that produces them.
struct ShiftedSymbol {
  Qt::Key symbol;
  Qt::Key key;
};
constexpr ShiftedSymbol kShiftedSymbols[] = {
    {Qt::Key_Exclam, Qt::Key_1},
    {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},
    {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},
    {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Underscore, Qt::Key_Minus},
    {Qt::Key_Greater, Qt::Key_Period},
    {Qt::Key_Question, Qt::Key_Slash},
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    {Qt::Key_Bar, Qt::Key_Backslash},
    {Qt::Key_BraceRight, Qt::Key_BracketRight},
};

// Keys of the numeric pad that keep their function with NumLock off (and so reach the
// program as the navigation keys); with NumLock on they are digits, which have no name.
bool isKeypadDigitOrPoint(int qtKey) {
  return (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Period ||
         qtKey == Qt::Key_Comma;
}

const KeyName* findByKey(int qtKey, bool keypad) {
  const auto it = std::find_if(kKeyNames.begin(), kKeyNames.end(), [&](const KeyName& k) {
    return k.key == qtKey && k.keypad == keypad;
  });
  return it == kKeyNames.end() ? nullptr : &*it;
}

}  // namespace

const KeyName* findKeyName(QStringView name) {
  const auto it = std::find_if(kKeyNames.begin(), kKeyNames.end(), [&](const KeyName& k) {
    return QString::compare(name, QLatin1String(k.name.data(), qsizetype(k.name.size())),
                            Qt::CaseInsensitive) == 0;
  });
  return it == kKeyNames.end() ? nullptr : &*it;
}

const KeyName* keyNameForPress(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (qtKey == Qt::Key_Enter || qtKey == Qt::Key_Return) return findByKey(Qt::Key_Return, false);
    if (const KeyName* op = findByKey(qtKey, true)) return op;
    if (isKeypadDigitOrPoint(qtKey)) return nullptr;
    // Navigation keys of the pad (NumLock off) and Del: the same names as the main keys.
    return findByKey(qtKey, false);
  }
  if (qtKey == Qt::Key_Enter) return findByKey(Qt::Key_Return, false);
  for (const ShiftedSymbol& s : kShiftedSymbols)
    if (s.symbol == qtKey) return findByKey(s.key, false);
  return findByKey(qtKey, false);
}

}  // namespace kv::input
