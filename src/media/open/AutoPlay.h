#pragma once
// What the automatic play shortly after start-up picks: the first command-line argument when
// there is one, otherwise the configured start action.

#include "media/DriveTable.h"

#include <QString>
#include <QStringList>

namespace kv::open {

enum class StartAction : int {
  Nothing = 0,
  FirstDisc = 1,
  LastFile = 2,
  Playlist = 3,
  FirstFavourite = 4,
};

struct AutoPlayInputs {
  QStringList arguments;                           // command-line arguments, program name excluded
  StartAction startAction = StartAction::Nothing;  // StartSet/AutoPlay
  QString recentFile;                              // Options/RecentFile
  int playlistEntryCount = 0;  // entries of the current playlist whose files exist
  QString firstFavourite;      // path of the first favourite; empty when there is none
};

struct AutoPlayChoice {
  enum Kind { Nothing, Drive, MediaFile, DvdFolder, Playlist };
  Kind kind = Nothing;
  int driveIndex = -1;          // Drive: the drive to use; -1 keeps the current DriveIndex
  QString path;                 // MediaFile, DvdFolder
  bool searchSubtitle = false;  // MediaFile: look for the ".SRT" beside it

  bool operator==(const AutoPlayChoice&) const = default;
};

AutoPlayChoice chooseAutoPlay(const AutoPlayInputs& inputs, const media::OpticalDriveTable& drives);

}  // namespace kv::open
