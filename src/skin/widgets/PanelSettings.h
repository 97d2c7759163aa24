#pragma once
// The skinned windows' settings: the control panel's advanced part ("Player"/"OpenPanel") and
// the tooltips ("StartSet"/"DisableTooltips", read at start-up and after the options dialog).

#include "skin/widgets/AreaController.h"

#include <QObject>

namespace kv::skin {

class SkinWindow;

// Keeps the control panel's advanced part and "OpenPanel" together: releasing "Panel" opens
// it and stores true, "Panel_U" or "Close Panel" close it and store false; 500 ms after the
// panel is shown the stored state is applied and the panel takes the focus.
class AdvancedPartKeeper : public QObject {
  Q_OBJECT
 public:
  static constexpr int kShowDelayMs = 500;
  explicit AdvancedPartKeeper(SkinWindow& panel);
  // Handles the open and close commands; false for every other command.
  bool handle(const AreaCommand& command);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SkinWindow& panel_;
};

// Start-up: the shared tooltip window is inactive when "DisableTooltips" is true.
void applyTooltipSetting();

}  // namespace kv::skin
