/*
 * Builds one drive list from the machine's drives, the declared folder drives and the open virtual
 * drives, in that order. Each query is sent to the folder backend or the system backend according
 * to drive.folderBacked. Virtual drives live only in virtualDrives_, in the order they were
 * opened.
 */
#include "media/SystemDriveAccess.h"

#include "media/DiscImage.h"
#include "media/FolderDrives.h"
#include "media/LinuxDrives.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kv::media {

// Only this constructor sets readDeclarations_, so declarations are read again at each drives()
// call; an Options list stays fixed.
SystemDriveAccess::SystemDriveAccess()
    : options_{true, declaredFolderDrives()}, readDeclarations_(true) {}

SystemDriveAccess::SystemDriveAccess(Options options) : options_(std::move(options)) {}

QList<DriveDevice> SystemDriveAccess::drives() {
  if (readDeclarations_) options_.folderDrives = declaredFolderDrives();
  QList<DriveDevice> all;
  if (options_.systemDrives) all = systemOpticalDrives();
  for (const DriveDevice& folder : options_.folderDrives) {
    // A declared name never hides a real drive.
    const bool clash = std::any_of(all.begin(), all.end(), [&](const DriveDevice& d) {
      return d.name.compare(folder.name, Qt::CaseInsensitive) == 0;
    });
    if (!clash) all << folder;
  }
  // Virtual drives are added unconditionally, after every other drive.
  all << virtualDrives_;
  return all;
}

bool SystemDriveAccess::isReady(const DriveDevice& drive) {
  return drive.folderBacked ? folderDriveReady(drive) : systemDriveReady(drive);
}

QString SystemDriveAccess::volumeLabel(const DriveDevice& drive) {
  return drive.folderBacked ? folderDriveLabel(drive) : systemDriveLabel(drive);
}

QString SystemDriveAccess::mountPoint(const DriveDevice& drive) {
  return drive.folderBacked ? folderDriveMountPoint(drive) : systemDriveMountPoint(drive);
}

// System drives always report DiscType::None here; only folder-backed drives give an image type.
DiscType SystemDriveAccess::imageDiscType(const DriveDevice& drive) {
  return drive.folderBacked ? folderDriveImageType(drive) : DiscType::None;
}

QString SystemDriveAccess::openVirtualDrive(const QString& path) {
  // A .bin is read through the sheet beside it.
  const QString location = QDir::cleanPath(QFileInfo(discImageSheet(path)).absoluteFilePath());
  // Opening the same location again returns the existing name instead of adding a second drive.
  for (const DriveDevice& d : std::as_const(virtualDrives_))
    if (d.deviceNode == location) return d.name;
  // Named by the file or folder; a name another drive has gets a number.
  QList<DriveDevice> taken = drives();
  const QString base = QFileInfo(location).fileName();
  QString name = base;
  // If "Film.iso" is taken, try "Film.iso (2)", then "(3)", and so on, comparing
  // case-insensitively.
  for (int n = 2; std::any_of(
           taken.begin(), taken.end(),
           [&](const DriveDevice& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
       ++n)
    name = base + QStringLiteral(" (%1)").arg(n);
  virtualDrives_ << DriveDevice{name, location, true, true};
  return name;
}

void SystemDriveAccess::closeVirtualDrive(const QString& name) {
  // Removal matches the name exactly, case included.
  virtualDrives_.removeIf([&](const DriveDevice& d) { return d.name == name; });
}

void SystemDriveAccess::closeVirtualDrives() { virtualDrives_.clear(); }

int SystemDriveAccess::audioTrackCount(const DriveDevice& drive) {
  return drive.folderBacked ? folderDriveAudioTracks(drive) : systemDriveAudioTracks(drive);
}

}  // namespace kv::media
