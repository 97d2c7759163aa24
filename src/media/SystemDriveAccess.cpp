#include "media/SystemDriveAccess.h"

#include "media/FolderDrives.h"
#include "media/LinuxDrives.h"

#include <algorithm>

namespace kv::media {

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

int SystemDriveAccess::audioTrackCount(const DriveDevice& drive) {
  return drive.folderBacked ? folderDriveAudioTracks(drive) : systemDriveAudioTracks(drive);
}

}  // namespace kv::media
