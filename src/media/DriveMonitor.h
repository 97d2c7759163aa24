#pragma once
// Media-change events for the source menus: discs inserted or removed in optical drives (a
// udev monitor on block devices, read on the thread that owns the monitor through a socket
// notifier), and folder-backed drives whose folder or image appears, disappears or changes
// its disc type. Create it on the UI thread; the handler is connected by the main window.

#include "media/DriveAccess.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace kv::media {

class DriveMonitor : public QObject {
  Q_OBJECT

 public:
  explicit DriveMonitor(QObject* parent = nullptr);
  ~DriveMonitor() override;

  // True when the udev monitor runs (false without udev, in some containers).
  bool watchesSystemDrives() const { return notifier_ != nullptr; }

  // Follows these folder-backed drives from now on (replaces the previous set).
  void watchFolderDrives(const QList<DriveDevice>& drives);

 signals:
  // A drive's medium changed; `driveName` as in the drive table ("sr0", or a declared name).
  void mediaChanged(const QString& driveName);

 private:
  void readDeviceEvents();
  void checkFolderDrives();
  void rewatch();

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;

  QFileSystemWatcher watcher_;
  QList<DriveDevice> folderDrives_;
  QHash<QString, int> folderStates_;  // name -> disc state seen last
};

}  // namespace kv::media
