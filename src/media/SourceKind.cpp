/*
 * Maps each disc type to the source kind it plays as and its fallback label, using one table
 * searched linearly.
 */
#include "media/SourceKind.h"

namespace kv::media {

namespace {

struct DiscTypeRow {
  DiscType type;
  SourceKind kind;
  const char* defaultLabel;
};

constexpr DiscTypeRow kDiscTypes[] = {
    {DiscType::None, SourceKind::None, ""},
    {DiscType::DvdMovie, SourceKind::DvdDisc, "DVD Movie"},
    {DiscType::SuperVideoCd, SourceKind::SuperVideoCd, "Super Video CD"},
    {DiscType::VideoCd, SourceKind::VideoCd, "Video CD"},
    {DiscType::AudioCd, SourceKind::AudioCd, "Audio CD"},
};

// A type not in the table falls back to the None row: SourceKind::None and an empty label.
const DiscTypeRow& rowOf(DiscType type) {
  for (const auto& row : kDiscTypes)
    if (row.type == type) return row;
  return kDiscTypes[0];
}

}  // namespace

SourceKind sourceKindForDisc(DiscType type) { return rowOf(type).kind; }

SourceKind sourceKindForDrive(SourceKind current, DiscType driveDiscType) {
  // A MediaFile source stays MediaFile even when the drive holds an AudioCd.
  if (current != SourceKind::None) return current;
  return sourceKindForDisc(driveDiscType);
}

QString defaultDiscLabel(DiscType type) { return QString::fromLatin1(rowOf(type).defaultLabel); }

}  // namespace kv::media
