#include "app/startup/TrayControl.h"

#include <QEvent>
#include <QMenu>

namespace kv::app {

namespace {
void run(const std::function<void()>& step) {
  if (step) step();
}
}  // namespace

TrayControl::TrayControl(const QIcon& icon, QObject* parent)
    : QObject(parent),
      trayAvailable_(&QSystemTrayIcon::isSystemTrayAvailable),
      menu_(std::make_unique<QMenu>()),
      icon_(icon) {
  menu_->setObjectName(QStringLiteral("TrayMenu"));
  separator_ = menu_->addSeparator();
  restore_ = menu_->addAction(QStringLiteral("Restore Main Form"));
  restore_->setObjectName(QStringLiteral("RestoreMainForm"));
  separator_->setVisible(false);
  restore_->setVisible(false);
  icon_.setContextMenu(menu_.get());
  connect(restore_, &QAction::triggered, this, &TrayControl::restore);
  connect(&icon_, &QSystemTrayIcon::activated, this, &TrayControl::onActivated);
}

TrayControl::~TrayControl() { icon_.hide(); }

void TrayControl::setWindows(const QList<QWidget*>& windows) {
  for (const QPointer<QWidget>& w : windows_)
    if (w) w->removeEventFilter(this);
  windows_.clear();
  for (QWidget* w : windows)
    if (w) {
      windows_.append(w);
      w->installEventFilter(this);
    }
}

bool TrayControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && minimised_ == Mode::Minimised) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && !w->isMinimized() && w->isVisible()) restore();
  }
  return QObject::eventFilter(watched, event);
}

void TrayControl::setRestoreCaption(const QString& caption) { restore_->setText(caption); }

void TrayControl::minimize() {
  if (minimised_ != Mode::Shown) return;
  run(callbacks_.leaveFullScreen);
  run(callbacks_.hideToolTip);
  run(callbacks_.suspendHotKeys);
  separator_->setVisible(true);
  restore_->setVisible(true);

  // Only the windows open now go away, and only they come back.
  sentAway_.clear();
  for (const QPointer<QWidget>& w : windows_)
    if (w && w->isVisible()) sentAway_.append(w);
  if (trayAvailable_ && trayAvailable_()) {
    icon_.show();
    for (const QPointer<QWidget>& w : sentAway_) w->hide();
    minimised_ = Mode::InTray;
  } else {
    for (const QPointer<QWidget>& w : sentAway_) w->showMinimized();
    minimised_ = Mode::Minimised;
  }
  emit minimised();
}

void TrayControl::restore() {
  const Mode was = minimised_;
  if (was == Mode::Shown) return;
  minimised_ = Mode::Shown;  // first: showing a window below reports a state change
  for (const QPointer<QWidget>& w : sentAway_) {
    if (!w) continue;
    if (was == Mode::InTray)
      w->show();
    else if (w->isMinimized())
      w->showNormal();
  }
  if (was == Mode::InTray) icon_.hide();
  sentAway_.clear();
  if (!windows_.isEmpty() && windows_.front()) windows_.front()->activateWindow();
  run(callbacks_.applyHotKeys);
  separator_->setVisible(false);
  restore_->setVisible(false);
  emit restored();
}

void TrayControl::onActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) restore();
}

}  // namespace kv::app
