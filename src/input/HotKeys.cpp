/*
 * Applies the actions' keys through a swappable HotKeyService and runs pressed hot keys through
 * the CommandRegistry. applyKeys reads every action's key from the shortcut store and emits
 * menuKeyChanged for each of its menu items, then registers through registerKeys unless something
 * holds the keys. registerKeys fills identifiers_, indexed by action number minus one, and
 * collects the refused actions that serviceNote lists. onHotKeyPressed maps an identifier back to
 * its action by that index, checks the action's availableWhen items and lets perform run its
 * command.
 */
#include "input/HotKeys.h"

#include "input/HotKeyNotes.h"
#include "input/ShortcutFile.h"
#include "settings/SettingKeys.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace kv::input {

HotKeys::HotKeys(HotKeyService& service, CommandRegistry& commands, QObject* parent)
    : QObject(parent), service_(&service), commands_(commands) {}

void HotKeys::setService(HotKeyService& service) {
  // The same service again changes nothing and emits nothing.
  if (&service == service_) return;
  service_->unregisterAll();
  identifiers_.fill(0);
  service_ = &service;
  // Suspended and off leave the new service empty, as the old one was.
  if (state_ == HotKeyState::Applied) registerKeys();
  emit notesChanged();  // how far the keys reach may have changed
}

void HotKeys::applyKeys() {
  if (!settings::read(settings::keys::start_set::UseShortCut)) {
    // Keys off: the menus keep what they show, but no key stays registered.
    service_->unregisterAll();
    identifiers_.fill(0);
    state_ = HotKeyState::Off;
    setRefused({});  // nothing registered, nothing refused
    return;
  }
  settings::TypedStore& file = settings::shortcutStore();
  for (const ActionDef& action : actionTable()) {
    const std::optional<KeyCombo> key = parseKeyText(readActionKey(action, file));
    for (std::string_view item : action.menuItems)
      if (!item.empty())
        emit menuKeyChanged(QString::fromLatin1(item.data(), qsizetype(item.size())), key);
  }
  // Holds win: the menus were updated above, but nothing registers and the state is Suspended
  // whatever it was before.
  if (holds_ > 0) {
    service_->unregisterAll();
    identifiers_.fill(0);
    state_ = HotKeyState::Suspended;
    return;
  }
  registerKeys();
  state_ = HotKeyState::Applied;
}

void HotKeys::registerKeys() {
  settings::TypedStore& file = settings::shortcutStore();
  service_->unregisterAll();
  QList<int> refused;
  std::vector<KeyCombo> taken;  // our own keys: a second action with one is no refusal
  for (const ActionDef& action : actionTable()) {
    const std::optional<KeyCombo> key = parseKeyText(readActionKey(action, file));
    const quint16 id = key ? service_->registerHotKey(*key) : 0;
    // An action with no key, or whose key is refused, gets 0, clearing whatever the slot held.
    identifiers_[static_cast<std::size_t>(action.number - 1)] = id;
    if (!key) continue;
    // If actions 5 and 9 both use "Space" and 5 gets it, 9 gets 0 but is not refused; if 5 is
    // refused too, only 5 is listed.
    if (id == 0 && std::find(taken.begin(), taken.end(), *key) == taken.end())
      refused << action.number;
    taken.push_back(*key);
  }
  setRefused(std::move(refused));
}

void HotKeys::setRefused(QList<int> refused) {
  // notesChanged fires only when the list really changes.
  if (refused == refused_) return;
  refused_ = std::move(refused);
  emit notesChanged();
}

void HotKeys::suspend() {
  service_->unregisterAll();
  identifiers_.fill(0);
  // Off stays Off.
  if (state_ == HotKeyState::Applied) state_ = HotKeyState::Suspended;
}

void HotKeys::hold() {
  ++holds_;
  suspend();
}

void HotKeys::release() {
  // A release without a matching hold is ignored.
  if (holds_ == 0) return;
  // The last release runs a full applyKeys, so the "UseShortCut" setting is read afresh.
  if (--holds_ == 0) applyKeys();
}

quint16 HotKeys::identifier(int actionNumber) const {
  if (actionNumber < 1 || actionNumber > kActionCount) return 0;
  return identifiers_[static_cast<std::size_t>(actionNumber - 1)];
}

void HotKeys::setNoteLanguage(LineLookup lines, std::function<QString()> locale) {
  lines_ = std::move(lines);
  locale_ = std::move(locale);
  emit notesChanged();
}

QString HotKeys::serviceNote() const {
  // Without a locale function the empty locale selects English.
  const HotKeyNoteTexts& texts = hotKeyNoteTexts(locale_ ? locale_() : QString());
  QStringList lines;
  if (!service_->systemWide()) lines << texts.windowOnly;
  if (!refused_.isEmpty()) {
    lines << texts.heldElsewhere;
    // Without pack lines, list names are built from empty lines.
    const LineLookup lookup = lines_ ? lines_ : LineLookup([](int) { return QString(); });
    const JumpSteps steps = readJumpSteps();
    settings::TypedStore& file = settings::shortcutStore();
    for (int number : refused_) {
      // refused_ only holds numbers taken from actionTable() entries.
      const ActionDef& action = *findAction(number);
      lines << QStringLiteral("%1: %2").arg(actionListName(action, lookup, steps),
                                            readActionKey(action, file).trimmed());
    }
  }
  // Empty when the keys act system-wide and none was refused.
  return lines.join(QLatin1Char('\n'));
}

int HotKeys::onHotKeyPressed(int /*keyValue*/, quint16 identifier) {
  // 0 is what every unregistered action holds; no press carries it.
  if (identifier == 0) return 0;
  const auto it = std::find(identifiers_.begin(), identifiers_.end(), identifier);
  if (it == identifiers_.end()) return 0;
  // A slot's position in identifiers_ is also the action's index in actionTable().
  const ActionDef& action = actionTable()[static_cast<std::size_t>(it - identifiers_.begin())];
  // One unavailable item is enough to skip the action and return 0.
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
  // A plain command gets no argument, so its handler receives the control's Tag.
  if (e.kind == EffectKind::Command) {
    commands_.run(command);
    return;
  }
  // A jump passes the configured step, negated when going backward: a step of 10 backward gives
  // -10.
  const int step = readJumpSteps()[static_cast<std::size_t>(e.step)];
  commands_.run(command, e.backward ? -step : step);
}

}  // namespace kv::input
