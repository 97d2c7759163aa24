#pragma once
// Folder-backed drives: a folder standing for a mounted disc (a DVD, Video CD or Super Video CD
// tree) or a disc image (a DVD .iso, a .cue/.bin audio CD, Video CD or Super Video CD), declared by
// name so users without a drive, and tests, reach every disc path. Declarations come from the line
// list "FolderDrives.ini" in the config folder and from the environment variable KORVANEDVD_DRIVES
// (entries separated by ";"), each "name=path". See docs/DRIVES.md.

#include "media/DriveAccess.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::media {

inline constexpr char kFolderDrivesFile[] = "FolderDrives.ini";
inline constexpr char kFolderDrivesVariable[] = "KORVANEDVD_DRIVES";

// Parses declaration lines. Blank lines and lines starting with "#" are skipped; so are lines
// without a name, with a relative path, or whose name is already taken (the first one wins).
// A leading "~/" stands for the home folder.
QList<DriveDevice> parseFolderDrives(const QStringList& lines);

// The declarations in force: the config folder's list, then the environment variable's.
QList<DriveDevice> declaredFolderDrives();

// How a folder-backed drive is read: a folder, or a disc image (DiscImage.h).
bool isImageDrive(const DriveDevice& drive);
bool folderDriveReady(const DriveDevice& drive);
QString folderDriveLabel(const DriveDevice& drive);       // folder name, or the image's label
QString folderDriveMountPoint(const DriveDevice& drive);  // the folder; empty for an image
int folderDriveAudioTracks(const DriveDevice& drive);
// An image's disc type from its own file system; DiscType::None for a folder (its files tell).
DiscType folderDriveImageType(const DriveDevice& drive);

}  // namespace kv::media
