#pragma once
// The named keys of the player: the one list of keys a shortcut can use, with the Qt key each
// name stands for. Key texts ("Ctrl+Alt+Left", "Num -") are built from these names.
//
// The names follow the Windows virtual-key set the shortcut files were written with: the main
// block of letters and digits, F1-F12, the navigation keys, four keypad operators ("Num *" ...)
// and the ten punctuation keys of a US layout. Keypad digits, Tab, Esc and the like have no
// name and cannot be a shortcut.

#include <QString>
#include <Qt>

#include <array>
#include <string_view>

namespace kv::input {

struct KeyName {
  std::string_view name;
  Qt::Key key;          // the unshifted key on a US layout
  bool keypad;          // only on the numeric pad (Qt::KeypadModifier)
  bool takesModifiers;  // key capture prefixes Ctrl/Alt/Shift; keypad and punctuation do not
};

// clang-format off
inline constexpr std::array<KeyName, 73> kKeyNames{{
    {"Enter", Qt::Key_Return, false, true},
    {"Space", Qt::Key_Space, false, true},
    {"PgUp", Qt::Key_PageUp, false, true},
    {"PgDn", Qt::Key_PageDown, false, true},
    {"End", Qt::Key_End, false, true},
    {"Home", Qt::Key_Home, false, true},
    {"Left", Qt::Key_Left, false, true},
    {"Up", Qt::Key_Up, false, true},
    {"Right", Qt::Key_Right, false, true},
    {"Down", Qt::Key_Down, false, true},
    {"Del", Qt::Key_Delete, false, true},
    {"0", Qt::Key_0, false, true},
    {"1", Qt::Key_1, false, true},
    {"2", Qt::Key_2, false, true},
    {"3", Qt::Key_3, false, true},
    {"4", Qt::Key_4, false, true},
    {"5", Qt::Key_5, false, true},
    {"6", Qt::Key_6, false, true},
    {"7", Qt::Key_7, false, true},
    {"8", Qt::Key_8, false, true},
    {"9", Qt::Key_9, false, true},
    {"A", Qt::Key_A, false, true},
    {"B", Qt::Key_B, false, true},
    {"C", Qt::Key_C, false, true},
    {"D", Qt::Key_D, false, true},
    {"E", Qt::Key_E, false, true},
    {"F", Qt::Key_F, false, true},
    {"G", Qt::Key_G, false, true},
    {"H", Qt::Key_H, false, true},
    {"I", Qt::Key_I, false, true},
    {"J", Qt::Key_J, false, true},
    {"K", Qt::Key_K, false, true},
    {"L", Qt::Key_L, false, true},
    {"M", Qt::Key_M, false, true},
    {"N", Qt::Key_N, false, true},
    {"O", Qt::Key_O, false, true},
    {"P", Qt::Key_P, false, true},
    {"Q", Qt::Key_Q, false, true},
    {"R", Qt::Key_R, false, true},
    {"S", Qt::Key_S, false, true},
    {"T", Qt::Key_T, false, true},
    {"U", Qt::Key_U, false, true},
    {"V", Qt::Key_V, false, true},
    {"W", Qt::Key_W, false, true},
    {"X", Qt::Key_X, false, true},
    {"Y", Qt::Key_Y, false, true},
    {"Z", Qt::Key_Z, false, true},
    {"Num *", Qt::Key_Asterisk, true, false},
    {"Num +", Qt::Key_Plus, true, false},
    {"Num -", Qt::Key_Minus, true, false},
    {"Num /", Qt::Key_Slash, true, false},
    {"F1", Qt::Key_F1, false, true},
    {"F2", Qt::Key_F2, false, true},
    {"F3", Qt::Key_F3, false, true},
    {"F4", Qt::Key_F4, false, true},
    {"F5", Qt::Key_F5, false, true},
    {"F6", Qt::Key_F6, false, true},
    {"F7", Qt::Key_F7, false, true},
    {"F8", Qt::Key_F8, false, true},
    {"F9", Qt::Key_F9, false, true},
    {"F10", Qt::Key_F10, false, true},
    {"F11", Qt::Key_F11, false, true},
    {"F12", Qt::Key_F12, false, true},
    {";", Qt::Key_Semicolon, false, false},
    {"+", Qt::Key_Equal, false, false},
    {",", Qt::Key_Comma, false, false},
    {"-", Qt::Key_Minus, false, false},
    {".", Qt::Key_Period, false, false},
    {"/", Qt::Key_Slash, false, false},
    {"`", Qt::Key_QuoteLeft, false, false},
    {"[", Qt::Key_BracketLeft, false, false},
    {"\\", Qt::Key_Backslash, false, false},
    {"]", Qt::Key_BracketRight, false, false},
}};
// clang-format on

// The named key whose name equals `name` without regard to letter case, or nullptr.
const KeyName* findKeyName(QStringView name);

// The named key a key press stands for, or nullptr (lone modifiers, keypad digits, keys
// without a name). Qt reports the shifted symbol of a key ("!" for Shift+1, ":" for Shift+;);
// such symbols are taken back to their key on a US layout, as the key itself is what counts.
const KeyName* keyNameForPress(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kv::input
