#include "input/HotKeys.h"

#include "input/ListNames.h"
#include "input/ShortcutFile.h"
#include "settings/SettingKeys.h"

#include <algorithm>

namespace kv::input {

HotKeys::HotKeys(HotKeyService& service, CommandRegistry& commands, QObject* parent)
    : QObject(parent), service_(service), commands_(commands) {}

void HotKeys::applyKeys() {
  if (!settings::read(settings::keys::start_set::UseShortCut)) return;
  settings::TypedStore& file = settings::shortcutStore();

  for (const ActionDef& action : actionTable()) {
    const std::optional<KeyCombo> key = parseKeyText(readActionKey(action, file));
    for (std::string_view item : action.menuItems)
      if (!item.empty())
        emit menuKeyChanged(QString::fromLatin1(item.data(), qsizetype(item.size())), key);
  }

  service_.unregisterAll();
  for (const ActionDef& action : actionTable()) {
    const std::optional<KeyCombo> key = parseKeyText(readActionKey(action, file));
    identifiers_[static_cast<std::size_t>(action.number - 1)] =
        key ? service_.registerHotKey(*key) : 0;
  }
}

void HotKeys::suspend() { service_.unregisterAll(); }

quint16 HotKeys::identifier(int actionNumber) const {
  if (actionNumber < 1 || actionNumber > kActionCount) return 0;
  return identifiers_[static_cast<std::size_t>(actionNumber - 1)];
}

int HotKeys::onHotKeyPressed(int /*keyValue*/, quint16 identifier) {
  // 0 is what every unregistered action holds; no press carries it.
  if (identifier == 0) return 0;
  const auto it = std::find(identifiers_.begin(), identifiers_.end(), identifier);
  if (it == identifiers_.end()) return 0;
  const ActionDef& action = actionTable()[static_cast<std::size_t>(it - identifiers_.begin())];
  for (std::string_view item : action.availableWhen)
    if (!item.empty() &&
        !commands_.isAvailable(QString::fromLatin1(item.data(), qsizetype(item.size()))))
      return 0;
  perform(action);
  return action.number;
}

void HotKeys::perform(const ActionDef& action) {
  const ActionEffect& e = action.effect;
  const QString command = QString::fromLatin1(e.command.data(), qsizetype(e.command.size()));
  if (e.kind == EffectKind::Command) {
    commands_.run(command);
    return;
  }
  const int step = readJumpSteps()[static_cast<std::size_t>(e.step)];
  commands_.run(command, e.backward ? -step : step);
}

}  // namespace kv::input
