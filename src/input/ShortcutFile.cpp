/*
 * Reads and writes shortcut key texts in the store's shortcut section: an action is keyed by its
 * number as decimal text (action 7 under "7"), a named shortcut by its own key, and each falls
 * back to its default text when nothing is stored.
 */
#include "input/ShortcutFile.h"

#include "settings/TypedStore.h"

namespace kv::input {

namespace {

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString readActionKey(const ActionDef& action, settings::TypedStore& store) {
  return store.readString(text(kShortcutSection), QString::number(action.number),
                          text(action.defaultKey));
}

void writeActionKey(const ActionDef& action, const QString& keyText, settings::TypedStore& store) {
  store.writeString(text(kShortcutSection), QString::number(action.number), keyText);
}

QString readNamedShortcut(const NamedShortcut& named, settings::TypedStore& store) {
  return store.readString(text(kShortcutSection), text(named.key), text(named.defaultText));
}

}  // namespace kv::input
