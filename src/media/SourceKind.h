#pragma once
// What the player is about to play (source kind) and what an optical drive holds (disc type).

#include <QString>

#include <cstdint>

namespace kv::media {

enum class SourceKind : std::uint8_t {
  None = 0,
  DvdDisc = 1,       // drive DriveIndex
  DvdFolder = 2,     // DvdFolderPath (an IFO file)
  SuperVideoCd = 3,  // drive DriveIndex, track TrackIndex
  VideoCd = 4,       // drive DriveIndex, track TrackIndex
  AudioCd = 5,       // drive DriveIndex, track TrackIndex
  MediaFile = 6,     // MediaPath
  PlaylistItem = 7,  // PlaylistIndex (1-based) of the playlist
};

enum class DiscType : std::uint8_t {
  None = 0,
  DvdMovie = 1,
  SuperVideoCd = 2,
  VideoCd = 3,
  AudioCd = 4,
};

// DVD kinds build the graph in DVD mode.
constexpr bool isDvdKind(SourceKind k) {
  return k == SourceKind::DvdDisc || k == SourceKind::DvdFolder;
}
// Disc kinds depend on a drive.
constexpr bool isDiscKind(SourceKind k) {
  return k == SourceKind::DvdDisc || k == SourceKind::SuperVideoCd || k == SourceKind::VideoCd ||
         k == SourceKind::AudioCd;
}
// File kinds stay chosen after a stop so that Play restarts them.
constexpr bool isFileKind(SourceKind k) {
  return k == SourceKind::DvdFolder || k == SourceKind::MediaFile || k == SourceKind::PlaylistItem;
}

// The source kind a disc of this type plays as (SourceKind::None for DiscType::None).
SourceKind sourceKindForDisc(DiscType type);

// sourceKindForDrive: a source already chosen stays; otherwise the drive's disc type decides.
SourceKind sourceKindForDrive(SourceKind current, DiscType driveDiscType);

// The label shown for a ready drive whose disc has no volume label ("DVD Movie", ...; empty for
// DiscType::None).
QString defaultDiscLabel(DiscType type);

// Label of a drive that is not ready.
inline const QString kNoDiskLabel = QStringLiteral("No Disk");

}  // namespace kv::media
