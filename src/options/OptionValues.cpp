/*
 * Holds the options dialog's values as one slot per table row, in table order. load reads each key
 * from the typed store and checks its stored type, its text and its range, falling back to the
 * settings default. The pages read and change slots by key through flag, number, text and set, and
 * store writes every slot back. A slot also records whether it was reset to its default and
 * whether the file held the key under another type. This lets resetEntries list the reset ones and
 * lets store delete the mistyped entry before writing.
 */
#include "options/OptionValues.h"

#include "platform/LocalBytes.h"
#include "settings/StoreFormat.h"

#include <optional>
#include <utility>

namespace kv::options {

namespace {

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The stored text as the control's value; nullopt when it cannot be read. Booleans are "-1" and
// "0" only: any other text would silently read as false.
std::optional<OptionValue> parse(const OptionDef& option, const QByteArray& stored) {
  const QString text = QString::fromUtf8(stored);
  switch (option.type) {
    case settings::ValueType::Identifier:
      if (text == settings::format::formatBool(true)) return true;
      if (text == settings::format::formatBool(false)) return false;
      return std::nullopt;
    case settings::ValueType::Integer:
      if (const auto value = settings::format::parseInteger(text)) return *value;
      return std::nullopt;
    case settings::ValueType::String:
      // Strings are unescaped first and then decoded from the local encoding; text that fails to
      // unescape is unusable.
      if (const auto bytes = settings::format::unescapeBytes(stored))
        return platform::fromLocalBytes(*bytes);
      return std::nullopt;
    // No table row has the Float type, so such a value would read as unusable.
    case settings::ValueType::Float: break;
  }
  return std::nullopt;
}

}  // namespace

OptionValue defaultValue(const OptionDef& option) {
  const QString text = settings::defaultText(settingsRow(option));
  switch (option.type) {
    // Only the exact text "true" reads as set. An unreadable integer default reads as 0 through
    // toInt.
    case settings::ValueType::Identifier: return text == QLatin1String("true");
    case settings::ValueType::Integer: return text.toInt();
    default: return text;
  }
}

OptionValues OptionValues::load(settings::TypedStore& store) {
  OptionValues values;
  for (const OptionDef& option : optionTable()) {
    // Each slot starts at its default, so an absent key keeps the default without being listed as
    // reset.
    Slot s{&option, defaultValue(option)};
    const auto stored = store.storedText(toQString(option.section), toQString(option.key));
    if (stored) {
      const std::optional<OptionValue> value =
          stored->type == settings::format::typeName(option.type) ? parse(option, stored->text)
                                                                  : std::nullopt;
      s.otherType = stored->type != settings::format::typeName(option.type);
      // Drop-down numbers skip the range check, so values outside their entries are kept and
      // select nothing. Other integers must lie in range, while flags and strings only need to
      // parse. For example, FontColor 0x1000000 is above kColourHigh and is reset, but AutoPlay 7
      // is kept.
      const bool held =
          value && (option.control == Control::DropDown || !std::holds_alternative<int>(*value) ||
                    inRange(option, std::get<int>(*value)));
      if (held)
        s.value = *value;
      else
        s.reset = true;
    }
    // Slots follow the table's page order, which is the order resetEntries lists and store writes.
    values.slots_.push_back(std::move(s));
  }
  return values;
}

const OptionValues::Slot* OptionValues::slot(std::string_view key) const {
  for (const Slot& s : slots_)
    if (s.option->key == key) return &s;
  return nullptr;
}

OptionValues::Slot* OptionValues::slot(std::string_view key) {
  // Reuses the const lookup. Removing the const is sound because the slots themselves are not
  // const.
  return const_cast<Slot*>(std::as_const(*this).slot(key));
}

bool OptionValues::flag(std::string_view key) const {
  const Slot* s = slot(key);
  // An unknown key or a slot holding another kind gives false, and likewise 0 or an empty string
  // below.
  return s && std::holds_alternative<bool>(s->value) && std::get<bool>(s->value);
}

int OptionValues::number(std::string_view key) const {
  const Slot* s = slot(key);
  return s && std::holds_alternative<int>(s->value) ? std::get<int>(s->value) : 0;
}

QString OptionValues::text(std::string_view key) const {
  const Slot* s = slot(key);
  return s && std::holds_alternative<QString>(s->value) ? std::get<QString>(s->value) : QString();
}

void OptionValues::set(std::string_view key, OptionValue value) {
  Slot* s = slot(key);
  // A value of another kind than the row's would be written with the wrong type: refused.
  if (s && s->value.index() == value.index()) s->value = std::move(value);
}

QStringList OptionValues::resetEntries() const {
  QStringList entries;
  for (const Slot& s : slots_)
    if (s.reset)
      entries << toQString(s.option->section) + QLatin1Char('/') + toQString(s.option->key);
  return entries;
}

void OptionValues::store(settings::TypedStore& store) const {
  for (const Slot& s : slots_) {
    const QString section = toQString(s.option->section);
    const QString key = toQString(s.option->key);
    // The store reads a key's first entry, whatever its type: a wrong one would hide the value.
    if (s.otherType) store.deleteKey(section, key);
    // The variant's kind picks the typed writer. Load gives each slot the kind of its row's type,
    // and set refuses any other kind, so the kind always matches the row.
    if (const bool* on = std::get_if<bool>(&s.value))
      store.writeBool(section, key, *on);
    else if (const int* number = std::get_if<int>(&s.value))
      store.writeInteger(section, key, *number);
    else
      store.writeString(section, key, std::get<QString>(s.value));
  }
}

}  // namespace kv::options
