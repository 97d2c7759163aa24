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
  // DiscImage: a disc image or a Video CD / Super Video CD folder, played from a virtual drive.
  enum Kind { Nothing, Drive, MediaFile, DvdFolder, Playlist, DiscImage };
  Kind kind = Nothing;
  int driveIndex = -1;          // Drive: the drive to use; -1 keeps the current DriveIndex
  QString path;                 // MediaFile, DvdFolder, DiscImage
  bool searchSubtitle = false;  // MediaFile: look for the ".SRT" beside it

  bool operator==(const AutoPlayChoice&) const = default;
};

AutoPlayChoice chooseAutoPlay(const AutoPlayInputs& inputs, const media::OpticalDriveTable& drives);

// What a file or folder handed to the player (command line, open dialog, a drop) plays as: a
// disc image or a Video CD / Super Video CD folder as a disc (DiscImage), a DVD folder (or its
// VIDEO_TS folder, or an IFO file) as a DVD folder with its VIDEO_TS.IFO, another file as a
// media file; Nothing for a missing path or a folder that holds no disc.
AutoPlayChoice choiceForPath(const QString& path);

}  // namespace kv::open
