// What the main window shows of the core: the control states applied to the menus and skins,
// the control panel's displays, the on-screen display, the subtitles and the message boxes.

#include "app/menus/MenuSet.h"
#include "app/window/MainWindow.h"
#include "status/widgets/OsdLabel.h"
#include "subtitles/widgets/SubtitleView.h"

#include <QLabel>
#include <QMessageBox>

namespace kv::app {

namespace {
// Controls of the main window that are widgets rather than menu items.
const QString kLogo = QStringLiteral("Image1");
const QString kOsdLabel = QStringLiteral("VrMatrix1");
const QString kSubtitleText = QStringLiteral("CnAAText1");
}  // namespace

void MainWindow::applyControlStates() {
  for (const status::ControlState& c : core_.controlStates().controls) {
    switch (c.surface) {
      case status::ControlSurface::MainWindow:
        if (c.name == kLogo) {
          if (c.visible) area_->logo()->setVisible(*c.visible);
        } else if (c.name == kSubtitleText) {
          if (c.visible) area_->subtitleView()->setVisible(*c.visible);
        } else if (c.name != kOsdLabel) {  // the OSD label follows updateOsd's look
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
  if (panel_) panel_->applyStates(core_.controlStates());
  updateOsd();
}

void MainWindow::showDisplays() {
  if (panel_) panel_->showDisplays(core_.displays());
}

void MainWindow::updateOsd() {
  status::OsdLabel* label = area_->osd();
  const status::OsdLabelLook look = core_.osdLook();
  label->apply(look);
  // The label is placed in the whole client: its right-hand corners keep clear of the side
  // panel docked there.
  label->placeIn(look.corner, area_->rect(), area_->sidePanelWidth());
}

void MainWindow::applySubtitleStyle() {
  area_->subtitleView()->applyStyle(core_.subtitles().style());
}

void MainWindow::placeSubtitleArea() {
  const QRect video = area_->videoRect();
  area_->subtitleView()->place(
      subtitles::subtitleAreaFor(video.width(), video.height(), fullScreen_));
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
