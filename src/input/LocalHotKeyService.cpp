/*
 * Maps key-and-modifier pairs to 16-bit identifiers for window-local hot keys. registerHotKey
 * hands out identifiers, and identifierFor turns a key press into one through comboForPress.
 * unregisterAll empties the map but leaves the identifier counter where it was, so later
 * registrations keep counting on.
 */
#include "input/LocalHotKeyService.h"

#include <algorithm>

namespace kv::input {

namespace {

std::pair<int, int> comboKey(const KeyCombo& combo) {
  return {static_cast<int>(combo.key), static_cast<int>(combo.modifiers.toInt())};
}

}  // namespace

quint16 LocalHotKeyService::registerHotKey(const KeyCombo& combo) {
  const auto key = comboKey(combo);
  // Registering the same combination again returns 0 instead of a second identifier.
  if (registered_.count(key)) return 0;
  // Identifiers count up and wrap, skipping 0 and any still in use.
  auto inUse = [this](quint16 id) {
    return std::any_of(registered_.begin(), registered_.end(),
                       [id](const auto& entry) { return entry.second == id; });
  };
  // With 65535 entries every nonzero identifier is taken and the search loop below could never
  // stop, so this returns 0 first. Wrap example: a counter at 65535 steps to 0, which is skipped,
  // then to 1.
  if (registered_.size() >= 0xFFFF) return 0;
  do {
    ++lastIdentifier_;
  } while (lastIdentifier_ == 0 || inUse(lastIdentifier_));
  registered_.emplace(key, lastIdentifier_);
  return lastIdentifier_;
}

void LocalHotKeyService::unregisterAll() { registered_.clear(); }

quint16 LocalHotKeyService::identifierFor(int qtKey, Qt::KeyboardModifiers modifiers) const {
  const std::optional<KeyCombo> combo = comboForPress(qtKey, modifiers);
  if (!combo) return 0;
  const auto it = registered_.find(comboKey(*combo));
  return it == registered_.end() ? 0 : it->second;
}

}  // namespace kv::input
