#pragma once
// The optical drives of this machine, from libudev, and what they hold: readiness from the
// drive (CDROM_DRIVE_STATUS) or udev, label from udev or libblkid, mount point from
// /proc/self/mountinfo, audio tracks from udev or the drive's table of contents.

#include "media/DriveAccess.h"

#include <QList>
#include <QString>

namespace kv::media {

// Optical drives (udev ID_CDROM) in device order: sr0, sr1, ..., sr10.
QList<DriveDevice> systemOpticalDrives();

bool systemDriveReady(const DriveDevice& drive);
QString systemDriveLabel(const DriveDevice& drive);
QString systemDriveMountPoint(const DriveDevice& drive);
int systemDriveAudioTracks(const DriveDevice& drive);

// Opens or closes the tray. A folder-backed drive has none: nothing happens and false comes back.
bool ejectDrive(const DriveDevice& drive);
bool closeDriveTray(const DriveDevice& drive);

// Device order of kernel names: alphabetic prefix, then the number (sr2 before sr10).
bool deviceNameLess(const QString& a, const QString& b);

}  // namespace kv::media
