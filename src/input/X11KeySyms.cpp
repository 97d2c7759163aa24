/*
 * Maps a Qt key combination to its X11 keysym and to a portal trigger text. A fixed table covers
 * the keys whose keysym or name differs from their character, and the keypad flag chooses between
 * a keypad row and a main-keyboard row. Letters and digits are computed from their codes. Both
 * public functions try rowOf first, so a table row always wins over the letter and digit rules.
 */
#include "input/X11KeySyms.h"

#include <QStringList>

#include <array>

namespace kv::input {

namespace {

struct KeySymRow {
  Qt::Key key;
  bool keypad;
  std::uint32_t keysym;
  const char* name;  // the keysym's name (X11/keysymdef.h without "XK_")
};

// Keys whose keysym is not their Latin-1 code, and the punctuation whose name is not itself.
// clang-format off
constexpr std::array<KeySymRow, 37> kKeySyms{{
    {Qt::Key_Return, false, 0xff0d, "Return"},     {Qt::Key_PageUp, false, 0xff55, "Prior"},
    {Qt::Key_PageDown, false, 0xff56, "Next"},     {Qt::Key_End, false, 0xff57, "End"},
    {Qt::Key_Home, false, 0xff50, "Home"},         {Qt::Key_Left, false, 0xff51, "Left"},
    {Qt::Key_Up, false, 0xff52, "Up"},             {Qt::Key_Right, false, 0xff53, "Right"},
    {Qt::Key_Down, false, 0xff54, "Down"},         {Qt::Key_Delete, false, 0xffff, "Delete"},
    {Qt::Key_Asterisk, true, 0xffaa, "KP_Multiply"}, {Qt::Key_Plus, true, 0xffab, "KP_Add"},
    {Qt::Key_Minus, true, 0xffad, "KP_Subtract"},  {Qt::Key_Slash, true, 0xffaf, "KP_Divide"},
    {Qt::Key_F1, false, 0xffbe, "F1"},             {Qt::Key_F2, false, 0xffbf, "F2"},
    {Qt::Key_F3, false, 0xffc0, "F3"},             {Qt::Key_F4, false, 0xffc1, "F4"},
    {Qt::Key_F5, false, 0xffc2, "F5"},             {Qt::Key_F6, false, 0xffc3, "F6"},
    {Qt::Key_F7, false, 0xffc4, "F7"},             {Qt::Key_F8, false, 0xffc5, "F8"},
    {Qt::Key_F9, false, 0xffc6, "F9"},             {Qt::Key_F10, false, 0xffc7, "F10"},
    {Qt::Key_F11, false, 0xffc8, "F11"},           {Qt::Key_F12, false, 0xffc9, "F12"},
    {Qt::Key_Space, false, 0x0020, "space"},       {Qt::Key_Semicolon, false, 0x003b, "semicolon"},
    {Qt::Key_Equal, false, 0x003d, "equal"},       {Qt::Key_Comma, false, 0x002c, "comma"},
    {Qt::Key_Minus, false, 0x002d, "minus"},       {Qt::Key_Period, false, 0x002e, "period"},
    {Qt::Key_Slash, false, 0x002f, "slash"},       {Qt::Key_QuoteLeft, false, 0x0060, "grave"},
    {Qt::Key_BracketLeft, false, 0x005b, "bracketleft"},
    {Qt::Key_Backslash, false, 0x005c, "backslash"},
    {Qt::Key_BracketRight, false, 0x005d, "bracketright"},
}};
// clang-format on

const KeySymRow* rowOf(const KeyCombo& combo) {
  // Only the keypad modifier takes part in the match; Ctrl, Alt and Shift are ignored. So
  // Shift+Minus and Minus find the same row, while keypad Minus finds KP_Subtract.
  const bool keypad = combo.modifiers.testFlag(Qt::KeypadModifier);
  for (const KeySymRow& row : kKeySyms)
    if (row.key == combo.key && row.keypad == keypad) return &row;
  return nullptr;
}

bool isLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }
bool isDigit(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }

}  // namespace

std::uint32_t x11KeySym(const KeyCombo& combo) {
  if (const KeySymRow* row = rowOf(combo)) return row->keysym;
  // A keypad key without a row has no keysym here, so keypad digits give 0.
  if (combo.modifiers.testFlag(Qt::KeypadModifier)) return 0;
  const int key = static_cast<int>(combo.key);
  // Letters map to the lower-case keysym: Qt::Key_B, one past Key_A, gives 'a' + 1, which is 'b'.
  if (isLetter(key)) return std::uint32_t(key - Qt::Key_A + 'a');
  if (isDigit(key)) return std::uint32_t(key);  // the keysym is the digit's code
  return 0;
}

QString shortcutTrigger(const KeyCombo& combo) {
  QString name;
  const int key = static_cast<int>(combo.key);
  if (const KeySymRow* row = rowOf(combo))
    name = QString::fromLatin1(row->name);
  else if (!combo.modifiers.testFlag(Qt::KeypadModifier) && (isLetter(key) || isDigit(key)))
    name = QChar(char16_t(x11KeySym(combo)));
  if (name.isEmpty()) return {};
  QStringList parts;
  // Modifiers always appear in the order CTRL, ALT, SHIFT, whatever order they were pressed in;
  // the keypad modifier adds no part.
  if (combo.modifiers & Qt::ControlModifier) parts << QStringLiteral("CTRL");
  if (combo.modifiers & Qt::AltModifier) parts << QStringLiteral("ALT");
  if (combo.modifiers & Qt::ShiftModifier) parts << QStringLiteral("SHIFT");
  parts << name;
  return parts.join(QLatin1Char('+'));
}

}  // namespace kv::input
