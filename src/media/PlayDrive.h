#pragma once
// Choose play drive with the user's settings: used when Play finds no source chosen.

#include "media/DriveTable.h"

namespace kv::media {

// Rescans `table` through `access`, then picks the drive Player/AutoScanDrives and
// Player/Drives ask for (see chooseDrive).
PlayDriveChoice choosePlayDrive(OpticalDriveTable& table, DriveAccess& access);

}  // namespace kv::media
