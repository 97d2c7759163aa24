#pragma once
// The drive access the player uses: the machine's optical drives (udev) followed by the
// declared folder-backed drives, then the virtual drives of the images the user opened, each
// answered by its own kind of backend.

#include "media/DriveAccess.h"

namespace kv::media {

class SystemDriveAccess : public DriveAccess {
 public:
  struct Options {
    bool systemDrives = true;         // false: only the folder-backed drives
    QList<DriveDevice> folderDrives;  // declared drives (see FolderDrives.h)
  };

  // The machine's drives and the declarations in force (config folder list, environment),
  // read again at every scan so an edited list counts from the next source scan on.
  SystemDriveAccess();
  explicit SystemDriveAccess(Options options);

  QList<DriveDevice> drives() override;
  bool isReady(const DriveDevice& drive) override;
  QString volumeLabel(const DriveDevice& drive) override;
  QString mountPoint(const DriveDevice& drive) override;
  int audioTrackCount(const DriveDevice& drive) override;
  DiscType imageDiscType(const DriveDevice& drive) override;
  QString openVirtualDrive(const QString& path) override;
  void closeVirtualDrive(const QString& name) override;
  void closeVirtualDrives() override;

  // The folder-backed drives of the last scan (for DriveMonitor::watchFolderDrives).
  const QList<DriveDevice>& folderDrives() const { return options_.folderDrives; }

 private:
  Options options_;
  bool readDeclarations_ = false;
  QList<DriveDevice> virtualDrives_;
};

}  // namespace kv::media
