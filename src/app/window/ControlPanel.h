#pragma once
// The control panel: the skinned window docked below the main window with the transport
// buttons, the seek bar, the time, title and chapter displays, the volume areas and the
// advanced part. Its areas are named by the skin; a release becomes an AreaCommand the main
// window runs.

#include "skin/widgets/AreaController.h"
#include "skin/widgets/PanelSettings.h"
#include "skin/widgets/SkinWindow.h"
#include "status/ControlStateRules.h"
#include "status/MainTick.h"

#include <memory>

namespace kv::app {

class ControlPanel : public skin::SkinWindow {
  Q_OBJECT
 public:
  explicit ControlPanel(QWidget* parent = nullptr);

  // Loads "playmain.fsk" from the skin working folder.
  Result<> applySkin(const QString& workFolder);
  skin::AreaController& areas() { return *areas_; }
  skin::AdvancedPartKeeper& advancedPart() { return *advanced_; }

  // The time, title, chapter and seek-bar displays of both layouts. The seek bar is left alone
  // while the user holds it.
  void showDisplays(const status::StatusDisplays& displays);
  // VolumeScan's view of the volume and mute areas (both layouts).
  void showVolume(int volume, bool muted);
  // Applies the control-panel part of a refresh to the areas the skin has.
  void applyStates(const status::ControlStates& states);
  // Sets an area and its "_U" twin.
  void setAreaTextBoth(const QString& name, const QString& text);
  void setAreaValueBoth(const QString& name, int value);

 private:
  std::unique_ptr<skin::AreaController> areas_;
  std::unique_ptr<skin::AdvancedPartKeeper> advanced_;
  int tickNavigational_ = -1;  // the seek-bar value of the last tick
};

}  // namespace kv::app
