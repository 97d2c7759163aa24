/*
 * Keeps the control panel's layout and the stored "OpenPanel" flag in step, and switches the
 * shared tooltip on or off from its setting. Open and close commands set the layout and write the
 * flag at once. Each Show of the panel reads the flag back after a delay, so the layout follows
 * whatever was last stored.
 */
#include "skin/widgets/PanelSettings.h"

#include "settings/SettingKeys.h"
#include "skin/widgets/SkinTooltip.h"
#include "skin/widgets/SkinWindow.h"

#include <QEvent>
#include <QTimer>

namespace kv::skin {

namespace keys = kv::settings::keys;

AdvancedPartKeeper::AdvancedPartKeeper(SkinWindow& panel) : QObject(&panel), panel_(panel) {
  panel_.installEventFilter(this);
}

bool AdvancedPartKeeper::handle(const AreaCommand& command) {
  if (!command.def) return false;
  const AreaAction action = command.def->action;
  if (action != AreaAction::OpenPanel && action != AreaAction::ClosePanel) return false;
  const bool open = action == AreaAction::OpenPanel;
  panel_.surface().setLayout(open ? 1 : 0);
  kv::settings::write(keys::player::OpenPanel, open);
  return true;
}

bool AdvancedPartKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &panel_ && event->type() == QEvent::Show) {
    // The timer's context is the panel, so if the panel is destroyed the call is dropped. The
    // setting is read when the timer fires, not when Show arrives.
    QTimer::singleShot(kShowDelayMs, &panel_, [this] {
      panel_.surface().setLayout(kv::settings::read(keys::player::OpenPanel) ? 1 : 0);
      panel_.activateWindow();
      panel_.setFocus(Qt::OtherFocusReason);
    });
  }
  return QObject::eventFilter(watched, event);
}

void applyTooltipSetting() {
  SkinTooltip::instance().setActive(!kv::settings::read(keys::start_set::DisableTooltips));
}

}  // namespace kv::skin
