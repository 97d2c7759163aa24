/*
 * Converts between the stored key texts and Qt key presses. parseKeyText splits a text on "+" into
 * modifier words and one name from the key-name table. captureKeyText turns a press into the text
 * the keyboard page shows, with only a few modifier prefixes. comboForPress turns a press into a
 * KeyCombo. Both parsed and pressed combos pass through comboOf, which keeps only Ctrl, Alt and
 * Shift and marks keypad names, so a stored key and a press of it compare equal.
 */
#include "input/KeyText.h"

#include <QStringList>

namespace kv::input {

namespace {

constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

struct ModifierWord {
  QLatin1String word;
  Qt::KeyboardModifier modifier;
};
const ModifierWord kModifierWords[] = {
    {QLatin1String("Ctrl"), Qt::ControlModifier},
    {QLatin1String("Alt"), Qt::AltModifier},
    {QLatin1String("Shift"), Qt::ShiftModifier},
};

// Any word other than these three, in any letter case, gives no value, and the whole text then
// parses as no key.
std::optional<Qt::KeyboardModifier> modifierWord(const QString& token) {
  for (const ModifierWord& m : kModifierWords)
    if (token.compare(m.word, Qt::CaseInsensitive) == 0) return m.modifier;
  return std::nullopt;
}

// Key capture names the modifiers held by testing these in order, each match replacing the
// prefix an earlier one gave: so Shift+Alt gives "Alt+", Ctrl+Shift+Alt gives "Ctrl+Shift+".
struct CapturePrefix {
  Qt::KeyboardModifiers held;
  QLatin1String prefix;
};
const CapturePrefix kCapturePrefixes[] = {
    {Qt::ControlModifier, QLatin1String("Ctrl+")},
    {Qt::ShiftModifier, QLatin1String("Shift+")},
    {Qt::AltModifier, QLatin1String("Alt+")},
    {Qt::ControlModifier | Qt::AltModifier, QLatin1String("Ctrl+Alt+")},
    {Qt::ControlModifier | Qt::ShiftModifier, QLatin1String("Ctrl+Shift+")},
};

QString nameText(const KeyName& k) {
  return QString::fromLatin1(k.name.data(), static_cast<qsizetype>(k.name.size()));
}

KeyCombo comboOf(const KeyName& k, Qt::KeyboardModifiers modifiers) {
  // Meta and other modifiers are dropped, and keypad names get KeypadModifier, so "Num -" is
  // {Key_Minus, Keypad} while "-" is {Key_Minus} with no modifiers.
  KeyCombo combo{k.key, modifiers & kShortcutModifiers};
  if (k.keypad) combo.modifiers |= Qt::KeypadModifier;
  return combo;
}

}  // namespace

std::optional<KeyCombo> parseKeyText(const QString& text) {
  // The "+" key alone: the one text in which "+" is not a separator.
  if (text.trimmed() == QLatin1String("+")) return comboOf(*findKeyName(u"+"), {});

  // "Ctrl + Alt + Left" gives "Ctrl", "Alt", "Left" after trimming; "Ctrl+Num +" gives "Ctrl",
  // "Num" and an empty last token.
  QStringList tokens = text.split(QLatin1Char('+'));
  for (QString& t : tokens) t = t.trimmed();
  // split always returns at least one token, so takeLast is valid; the empty text leaves an empty
  // key token.
  QString keyToken = tokens.takeLast();
  // "Num +" has a "+" of its own: "Num" followed by an empty last token.
  if (keyToken.isEmpty() && !tokens.isEmpty() &&
      tokens.last().compare(QLatin1String("Num"), Qt::CaseInsensitive) == 0) {
    tokens.removeLast();
    keyToken = QStringLiteral("Num +");
  }
  // A trailing "+" such as "Ctrl+" ends here as no key.
  if (keyToken.isEmpty()) return std::nullopt;
  const KeyName* name = findKeyName(keyToken);
  if (!name) return std::nullopt;

  Qt::KeyboardModifiers modifiers;
  for (const QString& t : tokens) {
    const auto m = modifierWord(t);
    if (!m) return std::nullopt;
    // Repeated words such as "Ctrl+Ctrl+A" are accepted, as the flags simply OR together.
    modifiers |= *m;
  }
  return comboOf(*name, modifiers);
}

std::optional<QString> captureKeyText(int qtKey, Qt::KeyboardModifiers modifiers) {
  const KeyName* name = keyNameForPress(qtKey, modifiers);
  if (!name) return std::nullopt;
  QString text = nameText(*name);
  if (!name->takesModifiers) return text;
  QLatin1String prefix;
  for (const CapturePrefix& p : kCapturePrefixes)
    if ((modifiers & p.held) == p.held) prefix = p.prefix;
  return prefix + text;
}

std::optional<KeyCombo> comboForPress(int qtKey, Qt::KeyboardModifiers modifiers) {
  const KeyName* name = keyNameForPress(qtKey, modifiers);
  if (!name) return std::nullopt;
  // Unlike captureKeyText, every held modifier counts: Shift+Alt+Left gives {Left, Shift|Alt},
  // though it reads "Alt+Left".
  return comboOf(*name, modifiers);
}

}  // namespace kv::input
