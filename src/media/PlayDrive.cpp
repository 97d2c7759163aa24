/*
 * Rescans the drive table, then lets chooseDrive pick a drive from the two Player drive settings.
 */
#include "media/PlayDrive.h"

#include "settings/SettingKeys.h"

namespace kv::media {

PlayDriveChoice choosePlayDrive(OpticalDriveTable& table, DriveAccess& access) {
  namespace keys = kv::settings::keys;
  table.scan(access);
  return chooseDrive(table, kv::settings::read(keys::player::AutoScanDrives),
                     kv::settings::read(keys::player::Drives));
}

}  // namespace kv::media
