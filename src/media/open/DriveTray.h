#pragma once
// Opening and closing the tray of an optical drive (CDROMEJECT / CDROMCLOSETRAY). A
// folder-backed drive has no tray: nothing happens.

#include "media/DriveAccess.h"

namespace kv::open {

// True when the request reached the drive. Failures are not reported further: a drive without
// a motorised tray, or one held by another program, simply stays as it is.
bool moveDriveTray(const media::DriveDevice& drive, bool open);

}  // namespace kv::open
