// The main window's share of the status display: the control-state refresh applied to the
// menus and skins, the control panel's displays, the on-screen display and the subtitles.

#include "app/window/MainWindow.h"

#include "app/menus/MenuSet.h"
#include "settings/SettingKeys.h"
#include "status/ControlStateInputs.h"
#include "status/OsdDisplay.h"
#include "status/widgets/OsdLabel.h"
#include "subtitles/widgets/SubtitleView.h"

#include <QLabel>
#include <QMessageBox>

namespace kv::app {

using namespace kv::playback;
namespace keys = kv::settings::keys;

namespace {
// Controls of the main window that are widgets rather than menu items.
const QString kLogo = QStringLiteral("Image1");
const QString kOsdLabel = QStringLiteral("VrMatrix1");
const QString kSubtitleText = QStringLiteral("CnAAText1");
}  // namespace

status::ControlInputs MainWindow::controlInputs() const {
  status::ControlInputs in;
  in.graphActive = core_.graph().graphActive();
  in.osdChecked = osdChecked_;
  status::readControlSettings(in);
  status::takeTransportMenus(in, core_.transport().menus());
  in.subtitleCueCount = subtitle_.count();
  in.trackCount = core_.starter().trackCount();
  return in;
}

void MainWindow::PlayScan() {
  if (!menus_) return;
  status::computeControlStates(core_.state(), controlInputs(), states_);
  applyStates();
}

void MainWindow::applyStates() {
  for (const status::ControlState& c : states_.controls) {
    switch (c.surface) {
      case status::ControlSurface::MainWindow:
        if (c.name == kLogo) {
          if (c.visible) area_->logo()->setVisible(*c.visible);
        } else if (c.name == kSubtitleText) {
          if (c.visible) area_->subtitleView()->setVisible(*c.visible);
        } else if (c.name != kOsdLabel) {  // the OSD label follows OSDUpdate's look
          if (c.enabled) menus_->setEnabled(c.name, *c.enabled);
          if (c.checked) menus_->setChecked(c.name, *c.checked);
          if (c.visible) menus_->setVisible(c.name, *c.visible);
        }
        break;
      case status::ControlSurface::MainSkin:
        if (c.enabled) surface().setAreaEnabled(c.name, *c.enabled);
        if (c.visible) surface().setAreaVisible(c.name, *c.visible);
        if (c.down) surface().setAreaPressed(c.name, *c.down);
        break;
      case status::ControlSurface::ControlPanel: break;  // below, in one go
    }
  }
  if (panel_) panel_->applyStates(states_);
  OSDUpdate();
}

void MainWindow::showDisplays() {
  if (panel_) panel_->showDisplays(core_.status().displays());
}

void MainWindow::OSDUpdate() {
  status::OsdView view;
  view.osdChecked = osdChecked_;
  view.graphActive = core_.graph().graphActive();
  view.fullScreen = fullScreen_;
  const status::OsdSettings osd = status::readOsdSettings();
  status::OsdLabel* label = area_->osd();
  label->apply(status::osdLabelLook(core_.state(), view, osd));
  // The label is placed in the whole client: its right-hand corners keep clear of the side
  // panel docked there.
  label->placeIn(osd.corner, area_->rect(), area_->sidePanelWidth());
}

void MainWindow::applySubtitleStyle() { area_->subtitleView()->applyStyle(subStyle_); }

void MainWindow::placeSubtitleArea() {
  const QRect video = area_->videoRect();
  area_->subtitleView()->place(subtitles::subtitleAreaFor(video.width(), video.height(), fullScreen_));
}

void MainWindow::subtitleStep() {
  const int preset =
      subtitles::clampFontSizePreset(settings::read(keys::subtitle::FontSizePresetIndex));
  applySubtitleUpdate(subDisplay_.step(subtitle_, int(core_.state().position),
                                       settings::read(keys::video::AutoSrt), fullScreen_, preset));
}

void MainWindow::applySubtitleUpdate(const subtitles::DisplayUpdate& update) {
  if (update.fontSizeChanged) area_->subtitleView()->setPointSize(update.fontSize);
  if (update.textChanged) area_->subtitleView()->setDisplayText(update.text);
}

void MainWindow::showMessageBox(const QString& text, bool warning) {
  shownMessages_ << text;
  if (qEnvironmentVariableIsSet("KORVANEDVD_NO_MESSAGE_BOXES")) return;
  // Window-modal without a nested event loop: the player goes on while the box is up.
  auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                              QStringLiteral("KorvaneDVD Orlith"), text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

}  // namespace kv::app
