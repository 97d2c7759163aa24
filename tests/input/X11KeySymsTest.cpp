// Every key a shortcut can name has its own X11 keysym, so each can be grabbed.
#include "input/KeyNames.h"
#include "input/KeyText.h"
#include "input/X11KeySyms.h"

#include <gtest/gtest.h>

#include <map>

namespace kv::input {
namespace {

// Keypad names are tried with the keypad modifier and others with none. The map keyed by keysym
// catches any two names sharing one keysym and reports both of them.
TEST(X11KeySyms, EveryNamedKeyHasAKeySymOfItsOwn) {
  std::map<std::uint32_t, std::string_view> seen;
  for (const KeyName& name : kKeyNames) {
    const KeyCombo combo{name.key, name.keypad ? Qt::KeypadModifier : Qt::NoModifier};
    const std::uint32_t keysym = x11KeySym(combo);
    EXPECT_NE(keysym, 0u) << name.name;
    const auto [it, added] = seen.emplace(keysym, name.name);
    EXPECT_TRUE(added) << name.name << " and " << it->second;
  }
  // A letter gives its lower-case keysym whatever the modifiers, and the keypad modifier picks the
  // keypad form of minus. Escape and keypad 5 have no keysym and give 0.
  EXPECT_EQ(x11KeySym({Qt::Key_A, Qt::ControlModifier}), 0x61u);  // lower case, any modifier
  EXPECT_EQ(x11KeySym({Qt::Key_Minus, Qt::KeypadModifier}), 0xffadu);
  EXPECT_EQ(x11KeySym({Qt::Key_Minus, {}}), 0x2du);
  EXPECT_EQ(x11KeySym({Qt::Key_Escape, {}}), 0u);
  EXPECT_EQ(x11KeySym({Qt::Key_5, Qt::KeypadModifier}), 0u);
}

// A trigger is the upper-case modifier names and the keysym name joined by plus signs, as in
// CTRL+ALT+Left. A key with no keysym, such as Escape, gives an empty trigger.
TEST(X11KeySyms, TriggersNameTheModifiersAndTheKeySym) {
  for (const KeyName& name : kKeyNames)
    EXPECT_FALSE(
        shortcutTrigger({name.key, name.keypad ? Qt::KeypadModifier : Qt::NoModifier}).isEmpty())
        << name.name;
  EXPECT_EQ(shortcutTrigger(*parseKeyText(QStringLiteral("Ctrl+Alt+Left"))),
            QStringLiteral("CTRL+ALT+Left"));
  EXPECT_EQ(shortcutTrigger(*parseKeyText(QStringLiteral("Shift+A"))), QStringLiteral("SHIFT+a"));
  EXPECT_EQ(shortcutTrigger(*parseKeyText(QStringLiteral("Num +"))), QStringLiteral("KP_Add"));
  EXPECT_EQ(shortcutTrigger(*parseKeyText(QStringLiteral("Ctrl+Space"))),
            QStringLiteral("CTRL+space"));
  EXPECT_EQ(shortcutTrigger(*parseKeyText(QStringLiteral("]"))), QStringLiteral("bracketright"));
  EXPECT_TRUE(shortcutTrigger({Qt::Key_Escape, {}}).isEmpty());
}

}  // namespace
}  // namespace kv::input
