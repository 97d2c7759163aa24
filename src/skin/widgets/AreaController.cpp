/*
 * Turns a skinned window's area signals into tooltips, focus changes and commands. The constructor
 * connects the surface's enter, leave, move, down and up signals. Entering shows the tooltip from
 * the area table for the window kind, leaving hides it and resets the cursor, and releasing builds
 * an AreaCommand for onCommand. On the control panel any press on an area sets sliderHeld_, which
 * a leave or a seek release clears. A seek release therefore yields a command only after such a
 * press.
 */
#include "skin/widgets/AreaController.h"

#include "skin/widgets/SkinTooltip.h"
#include "skin/widgets/SkinWindow.h"

namespace kv::skin {

namespace {
// Lists the nine actions that open a menu; release gives only these commands a popup position.
bool isPopup(AreaAction a) {
  switch (a) {
    case AreaAction::PopupMainMenu:
    case AreaAction::PopupSourceMenu:
    case AreaAction::PopupDvdMenu:
    case AreaAction::PopupChapterMenu:
    case AreaAction::PopupBookmarkMenu:
    case AreaAction::PopupCaptureMenu:
    case AreaAction::PopupRepeatMenu:
    case AreaAction::PopupEffectMenu:
    case AreaAction::PopupSkinMenu: return true;
    default: return false;
  }
}
}  // namespace

// Parented to the window, so it is destroyed with it; kind_ selects the area table for every
// lookup.
AreaController::AreaController(SkinWindow& window, SkinWindowKind kind)
    : QObject(&window), window_(window), kind_(kind) {
  SkinSurface& s = window.surface();
  connect(&s, &SkinSurface::areaEnter, this,
          [this](const QString& name, const QRect&, const QPoint& pos) { enter(name, pos); });
  connect(&s, &SkinSurface::areaLeave, this, [this] { leave(); });
  connect(&s, &SkinSurface::areaMove, this, [this] { focusWindow(true); });
  connect(&s, &SkinSurface::backgroundMove, this, [this] { focusWindow(false); });
  connect(&s, &SkinSurface::areaDown, this, [this] {
    if (kind_ == SkinWindowKind::ControlPanel) sliderHeld_ = true;
  });
  connect(&s, &SkinSurface::areaUp, this,
          [this](const QString& name, const QRect& rect) { release(name, rect); });
}

void AreaController::enter(const QString& name, const QPoint& pos) {
  const auto match = findArea(kind_, name);
  if (!match) return;
  // An area with empty tooltip text shows no tooltip; pos is in window coordinates and is mapped
  // to global.
  const QString text = tooltipText(*match->def, lineText);
  if (!text.isEmpty())
    SkinTooltip::instance().showText(text, tooltipAnchor(window_.mapToGlobal(pos)));
}

void AreaController::leave() {
  window_.unsetCursor();
  SkinTooltip::instance().hideText();
  if (kind_ == SkinWindowKind::ControlPanel) sliderHeld_ = false;
}

void AreaController::focusWindow(bool onArea) {
  // Over a control-panel area the panel always takes the focus; over its background and over
  // the main window's areas only outside full screen. The focused window gets the wheel.
  const bool fullScreen = isFullScreen && isFullScreen();
  // isFullScreen is an optional callback, and while it is unset the windows behave as outside full
  // screen.
  const bool take =
      kind_ == SkinWindowKind::ControlPanel ? (onArea || !fullScreen) : (onArea && !fullScreen);
  // A window that already has focus is left alone, so repeated move signals do not reactivate it.
  if (!take || window_.hasFocus()) return;
  window_.activateWindow();
  window_.setFocus(Qt::MouseFocusReason);
}

void AreaController::release(const QString& name, const QRect& rect) {
  const auto match = findArea(kind_, name);
  if (!match) return;
  // value and popupAt start empty and are filled in only for seek and popup actions.
  AreaCommand command{match->def, name, match->advancedTwin, rect, {}, 0};
  if (match->def->action == AreaAction::Seek) {
    // The flag is cleared before the check, so each press allows at most one seek.
    const bool held = sliderHeld_;
    sliderHeld_ = false;
    if (!held) return;  // the press did not begin on the control panel's areas
    command.value = window_.surface().areaValue(name);
  }
  // popupPoint works in window coordinates from the area's rectangle, and the result is then
  // mapped to global.
  if (isPopup(match->def->action)) command.popupAt = window_.mapToGlobal(popupPoint(kind_, rect));
  // With no handler set, the release is dropped.
  if (onCommand) onCommand(command);
}

}  // namespace kv::skin
