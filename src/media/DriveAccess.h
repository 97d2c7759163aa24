#pragma once
// The few questions the drive table asks about an optical drive, behind an interface: the Linux
// scanner answers them from udev and the drive itself, folder-backed drives from their folder or
// cue sheet (see docs/DRIVES.md).

#include "media/SourceKind.h"

#include <QList>
#include <QString>

namespace kv::media {

struct DriveDevice {
  QString name;        // shown where a drive letter would be: "sr0", or a declared name
  QString deviceNode;  // "/dev/sr0"; for a folder-backed drive its folder or .cue file
  bool folderBacked = false;
  bool isVirtual = false;  // an image or disc folder the user opened (listed while it is open)
};

class DriveAccess {
 public:
  virtual ~DriveAccess() = default;
  // The optical drives in device order (the table keeps at most 24).
  virtual QList<DriveDevice> drives() = 0;
  // A disc is present and can be read.
  virtual bool isReady(const DriveDevice& drive) = 0;
  // The disc's volume label; empty when it has none or cannot be read.
  virtual QString volumeLabel(const DriveDevice& drive) = 0;
  // Where the disc's file system is mounted; empty when it is not (audio CDs, unmounted discs).
  virtual QString mountPoint(const DriveDevice& drive) = 0;
  // Audio tracks of the disc (0 for data discs).
  virtual int audioTrackCount(const DriveDevice& drive) = 0;
  // The disc type a disc image says of itself (its file system is not mounted);
  // DiscType::None for real drives and folders, whose mounted files tell.
  virtual DiscType imageDiscType(const DriveDevice& drive) = 0;

  // Virtual drives: a disc image or a disc's folder the user opened, listed after the other
  // drives while it is open. Returns the drive's name (the file or folder name, made unique);
  // the same image opened again keeps its drive.
  virtual QString openVirtualDrive(const QString& path) = 0;
  virtual void closeVirtualDrive(const QString& name) = 0;
  virtual void closeVirtualDrives() = 0;
};

}  // namespace kv::media
