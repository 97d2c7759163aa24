#pragma once
// What the player is about to play (source kind) and what an optical drive holds (disc type).

#include <QString>

#include <cstdint>

namespace kv::media {

enum SourceKind : std::uint8_t {
  skNone = 0,
  skDvdDisc = 1,       // drive DriveIndex
  skDvdFolder = 2,     // DvdFolderPath (an IFO file)
  skSuperVideoCd = 3,  // drive DriveIndex, track TrackIndex
  skVideoCd = 4,       // drive DriveIndex, track TrackIndex
  skAudioCd = 5,       // drive DriveIndex, track TrackIndex
  skMediaFile = 6,     // MediaPath
  skPlaylistItem = 7,  // PlaylistIndex (1-based) of the playlist
};

enum DiscType : std::uint8_t {
  dtNone = 0,
  dtDvdMovie = 1,
  dtSuperVideoCd = 2,
  dtVideoCd = 3,
  dtAudioCd = 4,
};

// DVD kinds build the graph in DVD mode.
constexpr bool isDvdKind(SourceKind k) { return k == skDvdDisc || k == skDvdFolder; }
// Disc kinds depend on a drive.
constexpr bool isDiscKind(SourceKind k) {
  return k == skDvdDisc || k == skSuperVideoCd || k == skVideoCd || k == skAudioCd;
}
// File kinds stay chosen after a stop so that Play restarts them.
constexpr bool isFileKind(SourceKind k) {
  return k == skDvdFolder || k == skMediaFile || k == skPlaylistItem;
}

// The source kind a disc of this type plays as (skNone for dtNone).
SourceKind sourceKindForDisc(DiscType type);

// sourceKindForDrive: a source already chosen stays; otherwise the drive's disc type decides.
SourceKind sourceKindForDrive(SourceKind current, DiscType driveDiscType);

// The label shown for a ready drive whose disc has no volume label ("DVD Movie", ...; empty for
// dtNone).
QString defaultDiscLabel(DiscType type);

// Label of a drive that is not ready.
inline const QString kNoDiskLabel = QStringLiteral("No Disk");

}  // namespace kv::media
