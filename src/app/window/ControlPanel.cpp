/*
 * Builds the frameless tool window of the control panel and pushes player status into its skin
 * areas. Most display and volume values are written twice: once to the area and once to its twin,
 * whose name ends in the advanced suffix, so both layouts agree. applySkin reloads the skin file
 * and keeps the user's layout index when the new skin still has that many layouts. Seek-bar writes
 * are held back while the user grips the slider, and showDisplays remembers the last bar value it
 * wrote.
 */
#include "app/window/ControlPanel.h"

#include "platform/Folders.h"
#include "skin/AreaTables.h"

namespace kv::app {

using kv::skin::kAdvancedSuffix;

ControlPanel::ControlPanel(QWidget* parent)
    : SkinWindow(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("KorvaneDVD Orlith"));
  // The controller is built with the ControlPanel kind. Through it, sliderHeld() reports whether
  // the user is dragging the seek bar, which showDisplays and applyStates both check.
  areas_ = std::make_unique<skin::AreaController>(*this, skin::SkinWindowKind::ControlPanel);
  advanced_ = std::make_unique<skin::AdvancedPartKeeper>(*this);
}

Result<> ControlPanel::applySkin(const QString& workFolder) {
  // The layout is read before loading because loading may change it. It is restored only after a
  // successful load, and only if the index still fits: layout 2 survives a skin with 3 layouts,
  // but with 2 layouts (0 and 1) whatever loadSkin set stays.
  const int layout = surface().layout();
  if (workFolder.isEmpty()) return failure(QStringLiteral("no skin working folder"));
  Result<> loaded = loadSkin(kv::platform::joinPath(workFolder, QStringLiteral("playmain.fsk")));
  if (loaded && layout < surface().layoutCount()) surface().setLayout(layout);
  return loaded;
}

void ControlPanel::setAreaTextBoth(const QString& name, const QString& text) {
  surface().setAreaText(name, text);
  surface().setAreaText(name + QLatin1String(kAdvancedSuffix), text);
}

void ControlPanel::setAreaValueBoth(const QString& name, int value) {
  surface().setAreaValue(name, value);
  surface().setAreaValue(name + QLatin1String(kAdvancedSuffix), value);
}

void ControlPanel::showDisplays(const status::StatusDisplays& d) {
  setAreaTextBoth(QStringLiteral("Time"), d.durationText);
  setAreaTextBoth(QStringLiteral("Hms"), d.positionText);
  setAreaTextBoth(QStringLiteral("Title"), d.titleText);
  setAreaTextBoth(QStringLiteral("Ch"), d.chapterText);
  // The tick leaves its slider value alone once the position is 0 (a stop zeroes the bar
  // itself): only a new value moves the bar.
  if (d.seekBar != tickNavigational_ && !areas_->sliderHeld()) {
    // The value is recorded only when it is actually written. A tick that arrives while the slider
    // is held is not remembered, so the same value still moves the bar on the first tick after
    // release. The initial -1 makes the very first tick write.
    tickNavigational_ = d.seekBar;
    setAreaValueBoth(QStringLiteral("Navigational"), d.seekBar);
  }
}

void ControlPanel::showVolume(int volume, bool muted) {
  const skin::VolumeView view = skin::volumeView(volume, muted);
  // The empty QString is the plain suffix, so the first pass sets the normal areas and the second
  // pass sets their advanced twins.
  for (const QString suffix : {QString(), QString::fromLatin1(kAdvancedSuffix)}) {
    surface().setAreaValue(QStringLiteral("Volume") + suffix, view.position);
    surface().setAreaPressed(QStringLiteral("Mute") + suffix, view.mutePressed);
    surface().setAreaText(QStringLiteral("MuteType") + suffix, view.muteText);
  }
}

void ControlPanel::applyStates(const status::ControlStates& states) {
  skin::SkinSurface& s = surface();
  for (const status::ControlState& c : states.controls) {
    // Only entries meant for this window are applied, and each optional field changes its area
    // only when it is set.
    if (c.surface != status::ControlSurface::ControlPanel) continue;
    if (c.enabled) s.setAreaEnabled(c.name, *c.enabled);
    if (c.visible) s.setAreaVisible(c.name, *c.visible);
    if (c.down) s.setAreaPressed(c.name, *c.down);
    // Both down and checked map to the pressed look. When both are set, checked wins because it is
    // applied second.
    if (c.checked) s.setAreaPressed(c.name, *c.checked);
    if (c.text) s.setAreaText(c.name, *c.text);
    // Slider values for any area whose name starts with "Navigational" are dropped while the user
    // holds the slider, so a refresh does not yank the bar from under the pointer.
    if (c.sliderValue &&
        !(areas_->sliderHeld() && c.name.startsWith(QLatin1String("Navigational"))))
      s.setAreaValue(c.name, *c.sliderValue);
  }
}

}  // namespace kv::app
