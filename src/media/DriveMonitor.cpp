/*
 * Turns two sources into mediaChanged signals: udev events for whole block disks that udev flags
 * as ID_CDROM=1, and a QFileSystemWatcher over folder-backed drives, whose readiness and disc type
 * are compared with the state seen last. watchFolderDrives sets the folder drives to follow and
 * records their current states, so a later signal means a real difference. Each watcher
 * notification re-checks every folder drive and then re-arms the watched paths, because the paths
 * worth watching change as folders appear and vanish.
 */
#include "media/DriveMonitor.h"

#include "media/DiscLayout.h"
#include "media/FolderDrives.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

namespace kv::media {

namespace {

// -1: not ready; otherwise the disc type. A change of either is a media change.
int folderState(const DriveDevice& drive) {
  if (!folderDriveReady(drive)) return -1;
  // An image drive has no mount point, so here its state rests on readiness and its audio track
  // count only.
  return int(detectDiscType(folderDriveMountPoint(drive), folderDriveAudioTracks(drive)));
}

}  // namespace

DriveMonitor::DriveMonitor(QObject* parent) : QObject(parent) {
  // Connected before any udev setup, so folder drives are followed even when the early returns
  // below leave udev unused.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DriveMonitor::checkFolderDrives);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DriveMonitor::checkFolderDrives);

  udev_ = udev_new();
  // Each early return leaves notifier_ null, so watchesSystemDrives reports false, and the
  // destructor releases only what was created.
  if (!udev_) return;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "block", "disk") < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0) {
    return;
  }
  const int fd = udev_monitor_get_fd(monitor_);
  if (fd < 0) return;
  notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &DriveMonitor::readDeviceEvents);
}

DriveMonitor::~DriveMonitor() {
  // The notifier goes first, since it reads the monitor's socket, which is released by
  // udev_monitor_unref.
  delete notifier_;
  if (monitor_) udev_monitor_unref(monitor_);
  if (udev_) udev_unref(udev_);
}

void DriveMonitor::readDeviceEvents() {
  // The socket is non-blocking: drain every queued event.
  while (udev_device* dev = udev_monitor_receive_device(monitor_)) {
    // Both values are read before the device is unreferenced, and the name is copied into a
    // QString, because the returned strings belong to the device.
    const char* cdrom = udev_device_get_property_value(dev, "ID_CDROM");
    const QString name = QString::fromUtf8(udev_device_get_sysname(dev));
    udev_device_unref(dev);
    // The name is the kernel name ("sr0"), the name systemOpticalDrives gives the drive table.
    if (cdrom && qstrcmp(cdrom, "1") == 0) emit mediaChanged(name);
  }
}

void DriveMonitor::watchFolderDrives(const QList<DriveDevice>& drives) {
  folderDrives_ = drives;
  // States are reset and recorded now, without a signal, so the first notification compares
  // against this moment.
  folderStates_.clear();
  for (const DriveDevice& d : drives) folderStates_.insert(d.name, folderState(d));
  rewatch();
}

void DriveMonitor::rewatch() {
  // Both lists are checked first, because QFileSystemWatcher warns when asked to remove an empty
  // list.
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  QStringList paths;
  for (const DriveDevice& d : folderDrives_) {
    // The path itself when it exists, its marker folders, and the nearest existing parent so
    // that its appearance is seen too.
    const QFileInfo info(d.deviceNode);
    if (info.exists()) paths << d.deviceNode;
    if (info.isDir()) {
      for (const char* sub : {"VIDEO_TS", "SVCD", "VCD"}) {
        const QString found = findPathNoCase(d.deviceNode, QLatin1String(sub));
        if (!found.isEmpty()) paths << found;
      }
    }
    // The parent is watched even when the path exists. Example: "/media/discs/film" missing and
    // "/media/discs" present gives "/media/discs"; the walk stops at "/".
    QString parent = info.absolutePath();
    while (!QFileInfo(parent).isDir() && parent != QLatin1String("/"))
      parent = QFileInfo(parent).absolutePath();
    paths << parent;
  }
  paths.removeDuplicates();
  if (!paths.isEmpty()) watcher_.addPaths(paths);
}

void DriveMonitor::checkFolderDrives() {
  QStringList changed;
  for (const DriveDevice& d : folderDrives_) {
    const int state = folderState(d);
    // -2 matches no state, so a name without a recorded state counts as changed.
    if (folderStates_.value(d.name, -2) != state) {
      folderStates_.insert(d.name, state);
      changed << d.name;
    }
  }
  // Re-armed on every check, so a marker folder that has just appeared is watched itself; signals
  // go out after all states are stored.
  rewatch();
  for (const QString& name : changed) emit mediaChanged(name);
}

}  // namespace kv::media
