// The video window menu's options: the screen saver kept off, the cursor hidden once the
// pointer rests over the picture, and the side panel hidden with it.
#include "app/window/MainWindow.h"

#include "app/menus/MenuSet.h"
#include "settings/SettingKeys.h"

namespace kv::app {

namespace keys = kv::settings::keys;

namespace {
// How long the pointer rests before the cursor hides: longer at start-up, as the Windows player
// did, and a second once the user switched the option on.
constexpr int kRestAtStartMs = 2000;
constexpr int kRestAfterToggleMs = 1000;
// A side panel at least this wide is being worked in and stays.
constexpr int kPanelKeptWidth = 160;
}  // namespace

void MainWindow::registerWindowOptions() {
  cursorRest_ = new QTimer(this);
  cursorRest_->setSingleShot(true);
  cursorRest_->setInterval(kRestAtStartMs);
  connect(cursorRest_, &QTimer::timeout, this, &MainWindow::pointerRested);
  if (!settings::read(keys::normal_set::AutoHideCursor)) cursorRest_->setInterval(0);

  const auto add = [this](const QString& id, const QString& control,
                          input::CommandRegistry::Handler run) {
    core_.commands().add(id, {control}, std::move(run));
    windowCommands_ << id;
  };
  add(QStringLiteral("no-screen-saver"), QStringLiteral("VideoWindow_1"), [this](int) {
    const bool inhibit = !settings::read(keys::start_set::NoScreenSaver);
    settings::write(keys::start_set::NoScreenSaver, inhibit);
    menus_->setChecked(QStringLiteral("VideoWindow_1"), inhibit);
    if (onScreenSaverOption) onScreenSaverOption(inhibit);
  });
  add(QStringLiteral("auto-hide-cursor"), QStringLiteral("VideoWindow_2"), [this](int) {
    const bool hide = !settings::read(keys::normal_set::AutoHideCursor);
    settings::write(keys::normal_set::AutoHideCursor, hide);
    menus_->setChecked(QStringLiteral("VideoWindow_2"), hide);
    menus_->setEnabled(QStringLiteral("VideoWindow_3"), hide);
    cursorRest_->setInterval(hide ? kRestAfterToggleMs : 0);
    pointerMovedOverVideo();
  });
  connect(&core_.video(), &video::VideoDisplay::desktopChanged, this,
          &MainWindow::followDesktopPlayback);
  add(QStringLiteral("auto-hide-panel"), QStringLiteral("VideoWindow_3"), [this](int) {
    const bool hide = !settings::read(keys::normal_set::AutoHidePanel);
    settings::write(keys::normal_set::AutoHidePanel, hide);
    menus_->setChecked(QStringLiteral("VideoWindow_3"), hide);
  });
}

void MainWindow::followAutoHideCursor(bool hide) {
  if (!hide)
    cursorRest_->setInterval(0);
  else if (cursorRest_->interval() == 0)
    cursorRest_->setInterval(kRestAfterToggleMs);
}

void MainWindow::followDesktopPlayback() {
  video::VideoDisplay& display = core_.video();
  if (!display.onDesktop()) {
    if (!desktop_.active()) return;
    desktop_.stop();
    show();
    return;
  }
  if (desktop_.active()) return;
  const bool started = desktop_.start(core_.graph().frames(), [this](QSize window, double aspect) {
    return core_.video().placement(window, aspect);
  });
  if (!started) {
    display.setOnDesktop(false);
    showMessageBox(tr("Desktop playback needs an X11 session."), false);
    return;
  }
  connect(&core_, &core::PlayerCore::frameArrived, desktop_.view(), &VideoView::frameArrived);
  connect(&display, &video::VideoDisplay::geometryChanged, desktop_.view(),
          qOverload<>(&QWidget::update));
  hide();  // out of the way; the control panel stays to bring it back
}

void MainWindow::pointerMovedOverVideo() {
  if (area_->video()->cursor().shape() == Qt::BlankCursor) area_->video()->unsetCursor();
  if (panelHiddenByRest_) {
    panelHiddenByRest_ = false;
    area_->setSidePanelShown(true);
  }
  if (cursorRest_->interval() > 0)
    cursorRest_->start();
  else
    cursorRest_->stop();
}

void MainWindow::pointerRested() {
  // Only over a picture that plays: the idle logo and a paused menu keep the pointer.
  const playback::PlayerState& s = core_.state();
  if (!core_.graph().graphActive() || !s.hasVideo || s.playState != playback::PlayState::Playing)
    return;
  area_->video()->setCursor(Qt::BlankCursor);
  SidePanel* panel = area_->sidePanel();
  if (settings::read(keys::normal_set::AutoHidePanel) && panel->isVisible() &&
      panel->width() < kPanelKeptWidth) {
    panelHiddenByRest_ = true;
    area_->setSidePanelShown(false);
  }
}

}  // namespace kv::app
