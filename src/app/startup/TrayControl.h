#pragma once
// Minimising the player to the notification area and back.
//
// minimize: leave full screen, hide the tooltip, suspend the hot keys (in that order, through
// the window's callbacks), show the tray menu's separator and "Restore Main Form" command, then
// hide the given windows behind the tray icon. Where no tray host runs, the windows are
// minimised the ordinary way instead; the hot keys are suspended and restored all the same.
// restore() (the command, or activating the icon) shows the windows again, re-applies the hot
// keys and hides the command and separator.

#include <QAction>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;

namespace kv::app {

struct TrayCallbacks {
  std::function<void()> leaveFullScreen;
  std::function<void()> hideToolTip;
  std::function<void()> suspendHotKeys;
  std::function<void()> applyHotKeys;
};

class TrayControl : public QObject {
  Q_OBJECT
 public:
  explicit TrayControl(const QIcon& icon, QObject* parent = nullptr);
  ~TrayControl() override;

  void setCallbacks(TrayCallbacks callbacks) { callbacks_ = std::move(callbacks); }
  // The windows that go to the tray together, the main window first (it is activated on restore).
  void setWindows(const QList<QWidget*>& windows);
  // Caption of the restore command (a language line).
  void setRestoreCaption(const QString& caption);
  // Whether a tray host runs; QSystemTrayIcon::isSystemTrayAvailable unless replaced.
  void setTrayAvailability(std::function<bool()> available) {
    trayAvailable_ = std::move(available);
  }

  // The tray menu; callers may add their own entries above the separator.
  QMenu* menu() const { return menu_.get(); }
  QAction* restoreCommand() const { return restore_; }
  QAction* separator() const { return separator_; }
  QSystemTrayIcon& icon() { return icon_; }

  bool isMinimised() const { return minimised_ != Mode::Shown; }
  // True while the windows are hidden behind the tray icon (not merely minimised).
  bool isInTray() const { return minimised_ == Mode::InTray; }

  void minimize();
  void restore();

 signals:
  void minimised();
  void restored();

 private:
  enum class Mode { Shown, InTray, Minimised };
  // Without a tray the window manager can un-minimise a window by itself (task bar); that counts
  // as a restore so the hot keys come back.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void onActivated(QSystemTrayIcon::ActivationReason reason);

  TrayCallbacks callbacks_;
  std::function<bool()> trayAvailable_;
  std::unique_ptr<QMenu> menu_;
  QAction* separator_ = nullptr;
  QAction* restore_ = nullptr;
  QSystemTrayIcon icon_;
  QList<QPointer<QWidget>> windows_;
  QList<QPointer<QWidget>> sentAway_;  // the windows minimize hid or minimised
  Mode minimised_ = Mode::Shown;
};

}  // namespace kv::app
