#include "input/HotKeys.h"

#include "input/ListNames.h"
#include "input/ShortcutFile.h"
#include "settings/SettingKeys.h"

#include <algorithm>

namespace kv::input {

int nextSpeed(int permille, int step) {
  if (step == 0) return kSpeedNormal;
  return std::clamp(permille + step, kSpeedMin, kSpeedMax);
}

int absoluteJumpTarget(AbsoluteTarget target, int durationSeconds) {
  switch (target) {
    case AbsoluteTarget::Start: return 1;
    case AbsoluteTarget::Middle: return durationSeconds / 2;
    case AbsoluteTarget::End: return std::max(0, durationSeconds - 10);
  }
  return 0;
}

HotKeys::HotKeys(HotKeyService& service, ActionHandler& handler, MenuShortcutSetter setMenuShortcut)
    : service_(service), handler_(handler), setMenuShortcut_(std::move(setMenuShortcut)) {}

void HotKeys::applyKeys() {
  if (!settings::read(settings::keys::start_set::UseShortCut)) return;
  settings::TypedStore& file = settings::shortcutStore();

  if (setMenuShortcut_) {
    for (const ActionDef& action : actionTable()) {
      const std::optional<KeyCombo> key = parseKeyText(readActionKey(action, file));
      for (std::string_view item : action.menuItems)
        if (!item.empty()) setMenuShortcut_(item, key);
    }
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
    if (!item.empty() && !handler_.isCommandEnabled(item)) return 0;
  perform(action);
  return action.number;
}

void HotKeys::perform(const ActionDef& action) {
  const ActionEffect& e = action.effect;
  switch (e.kind) {
    case EffectKind::Command: handler_.runCommand(e.command); break;
    case EffectKind::FastBackward: handler_.fastBackward(e.rate); break;
    case EffectKind::FastForward: handler_.fastForward(e.rate); break;
    case EffectKind::RelativeJump: {
      // The steps are read at every press, so a change in the options acts at once.
      const int step = readJumpSteps()[static_cast<std::size_t>(e.value)];
      handler_.jumpBy(e.backward ? -step : step);
      break;
    }
    case EffectKind::AbsoluteJump:
      handler_.jumpTo(
          absoluteJumpTarget(static_cast<AbsoluteTarget>(e.value), handler_.durationSeconds()));
      break;
    case EffectKind::Speed:
      handler_.setSpeedPermille(nextSpeed(handler_.speedPermille(), e.value));
      break;
    case EffectKind::AspectMode:
      settings::write(settings::keys::video_effects::AspectMode, e.value);
      handler_.applyAspectRatio();
      break;
    case EffectKind::CustomAspect:
      handler_.runCustomAspectDialog();
      settings::write(settings::keys::video_effects::AspectMode, e.value);
      handler_.applyAspectRatio();
      break;
  }
}

}  // namespace kv::input
