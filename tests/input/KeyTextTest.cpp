// Key texts: parsing stored texts and naming key presses, and that the two agree.
#include "input/KeyText.h"

#include <gtest/gtest.h>

#include <optional>

namespace kv::input {
namespace {

// Pad is the keypad flag that tells "Num -" apart from the plain minus key.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Pad = Qt::KeypadModifier;

// An empty expected value means the text must be rejected.
struct ParseCase {
  const char* text;
  std::optional<KeyCombo> expected;
};

// Parsing ignores case, spaces around parts and modifier order. "Enter" gives Key_Return, "pgdn"
// gives Key_PageDown, and a "Num" name adds KeypadModifier.
TEST(KeyTextParser, AcceptsNamedKeysWithModifiersInAnyOrderAndCase) {
  // A lone "+" is the punctuation key Key_Equal, but "+" also separates parts, so "Ctrl++" and
  // "+A" fail. Any leftover part, such as the B in "Ctrl+A+B", rejects the whole text.
  const ParseCase cases[] = {
      {"Space", KeyCombo{Qt::Key_Space, {}}},
      {"Ctrl+Space", KeyCombo{Qt::Key_Space, Ctrl}},
      {"shift + ALT+left", KeyCombo{Qt::Key_Left, Alt | Shift}},
      {"Alt+Ctrl+Del", KeyCombo{Qt::Key_Delete, Ctrl | Alt}},
      {"Ctrl+Alt+Enter", KeyCombo{Qt::Key_Return, Ctrl | Alt}},
      {"pgdn", KeyCombo{Qt::Key_PageDown, {}}},
      {"a", KeyCombo{Qt::Key_A, {}}},
      {"Shift+1", KeyCombo{Qt::Key_1, Shift}},
      {"F12", KeyCombo{Qt::Key_F12, {}}},
      {"Num +", KeyCombo{Qt::Key_Plus, Pad}},
      {"Ctrl+Num +", KeyCombo{Qt::Key_Plus, Ctrl | Pad}},
      {"num -", KeyCombo{Qt::Key_Minus, Pad}},
      {"Num *", KeyCombo{Qt::Key_Asterisk, Pad}},
      {"Num /", KeyCombo{Qt::Key_Slash, Pad}},
      {"Num  +", KeyCombo{Qt::Key_Plus, Pad}},
      {";", KeyCombo{Qt::Key_Semicolon, {}}},
      {"-", KeyCombo{Qt::Key_Minus, {}}},
      {"\\", KeyCombo{Qt::Key_Backslash, {}}},
      {"[", KeyCombo{Qt::Key_BracketLeft, {}}},
      {"+", KeyCombo{Qt::Key_Equal, {}}},  // the punctuation key, alone
      {" Ctrl + Shift + F5 ", KeyCombo{Qt::Key_F5, Ctrl | Shift}},
      // No key: empty, missing key name, unknown names and modifier words, stray parts.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"Ctrl", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"Ctrl++", std::nullopt},
      {"Num", std::nullopt},
      {"Win+A", std::nullopt},
      {"+A", std::nullopt},
      {"Ctrl+A+B", std::nullopt},
      {"F13", std::nullopt},
      {"Tab", std::nullopt},
      {"Num 5", std::nullopt},
      {"Ctrl+Num -+", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    const auto parsed = parseKeyText(QString::fromUtf8(c.text));
    // Acceptance is compared before contents, and the text is quoted so empty and blank inputs
    // show in the message.
    EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    // Key and modifiers are compared separately, so a failure tells which half differs.
    if (parsed && c.expected) {
      EXPECT_EQ(parsed->key, c.expected->key) << c.text;
      EXPECT_EQ(parsed->modifiers, c.expected->modifiers) << c.text;
    }
  }
}

struct CaptureCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* expected;  // nullptr: the press names no key
};

// A press is named with at most Ctrl, Shift and Alt, in that order. Shift is dropped when Alt is
// held without Ctrl, Alt is dropped when Ctrl and Shift are both held, and Meta is left out.
TEST(KeyCapture, NamesPressesTheWayTheKeyFieldShowsThem) {
  // Shifted characters take the unshifted key's name (':' gives ";", '!' gives "Shift+1"), and
  // punctuation drops its modifiers. Lone modifiers, Tab, Escape and keypad digits or period name
  // nothing.
  const CaptureCase cases[] = {
      {Qt::Key_Left, Shift | Alt, "Alt+Left"},
      {Qt::Key_Left, Ctrl | Shift | Alt, "Ctrl+Shift+Left"},
      {Qt::Key_Left, Ctrl | Alt, "Ctrl+Alt+Left"},
      {Qt::Key_Left, Shift, "Shift+Left"},
      {Qt::Key_Semicolon, Ctrl, ";"},  // punctuation keeps its bare name
      {Qt::Key_Colon, Shift, ";"},     // Shift+; arrives as ':'
      {Qt::Key_Plus, Shift, "+"},      // Shift+= arrives as '+'
      {Qt::Key_Minus, Pad, "Num -"},
      {Qt::Key_Minus, Ctrl | Pad, "Num -"},
      {Qt::Key_Minus, {}, "-"},
      {Qt::Key_Asterisk, Pad, "Num *"},
      {Qt::Key_Asterisk, Shift, "Shift+8"},
      {Qt::Key_Exclam, Shift, "Shift+1"},
      {Qt::Key_ParenRight, Ctrl | Shift, "Ctrl+Shift+0"},
      {Qt::Key_G, Ctrl | Alt, "Ctrl+Alt+G"},
      {Qt::Key_Return, Alt, "Alt+Enter"},
      {Qt::Key_Enter, Pad, "Enter"},
      {Qt::Key_Left, Pad, "Left"},  // keypad 4 with NumLock off
      {Qt::Key_F5, Ctrl | Shift, "Ctrl+Shift+F5"},
      {Qt::Key_A, Qt::MetaModifier, "A"},
      {Qt::Key_Control, Ctrl, nullptr},
      {Qt::Key_Shift, Shift, nullptr},
      {Qt::Key_5, Pad, nullptr},  // keypad digits have no name
      {Qt::Key_Period, Pad, nullptr},
      {Qt::Key_Tab, {}, nullptr},
      {Qt::Key_Escape, Ctrl, nullptr},
  };
  for (const CaptureCase& c : cases) {
    const auto text = captureKeyText(c.key, c.modifiers);
    if (!c.expected) {
      // gtest builds the message only when the expectation fails, that is when text holds a value,
      // so the dereference is reached only then.
      EXPECT_FALSE(text.has_value()) << "key " << c.key << " gave " << text->toStdString();
    } else {
      EXPECT_EQ(text.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.expected))
          << "key 0x" << std::hex << c.key;
    }
  }
}

// Whatever the key field stores must work as a shortcut for the same press.
TEST(KeyCapture, EveryCapturedTextParsesToThePressedCombination) {
  // These are the prefix combinations the capture cases above show a name carrying.
  const Qt::KeyboardModifiers prefixSets[] = {{}, Ctrl, Alt, Shift, Ctrl | Alt, Ctrl | Shift};
  for (const KeyName& name : kKeyNames) {
    for (Qt::KeyboardModifiers held : prefixSets) {
      // Keypad entries of kKeyNames are pressed with KeypadModifier on top of the held prefix.
      const Qt::KeyboardModifiers mods = held | (name.keypad ? Pad : Qt::NoModifier);
      const auto text = captureKeyText(name.key, mods);
      ASSERT_TRUE(text.has_value()) << std::string(name.name);
      const auto parsed = parseKeyText(*text);
      ASSERT_TRUE(parsed.has_value()) << text->toStdString();
      // For names that take no modifiers, the expected combo is the bare key plus any keypad flag,
      // since capture drops the held modifiers for them.
      const auto pressed = comboForPress(
          name.key, name.takesModifiers ? mods : (name.keypad ? Pad : Qt::NoModifier));
      ASSERT_TRUE(pressed.has_value());
      // comboForPress gives the combination the press stands for; matching it checks that
      // capturing, storing and parsing agree for every name and prefix.
      EXPECT_EQ(*parsed, *pressed) << text->toStdString();
    }
  }
}

}  // namespace
}  // namespace kv::input
