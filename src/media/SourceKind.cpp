#include "media/SourceKind.h"

namespace kv::media {

namespace {

struct DiscTypeRow {
  DiscType type;
  SourceKind kind;
  const char* defaultLabel;
};

constexpr DiscTypeRow kDiscTypes[] = {
    {dtNone, skNone, ""},
    {dtDvdMovie, skDvdDisc, "DVD Movie"},
    {dtSuperVideoCd, skSuperVideoCd, "Super Video CD"},
    {dtVideoCd, skVideoCd, "Video CD"},
    {dtAudioCd, skAudioCd, "Audio CD"},
};

const DiscTypeRow& rowOf(DiscType type) {
  for (const auto& row : kDiscTypes)
    if (row.type == type) return row;
  return kDiscTypes[0];
}

}  // namespace

SourceKind sourceKindForDisc(DiscType type) { return rowOf(type).kind; }

SourceKind sourceKindForDrive(SourceKind current, DiscType driveDiscType) {
  if (current != skNone) return current;
  return sourceKindForDisc(driveDiscType);
}

QString defaultDiscLabel(DiscType type) { return QString::fromLatin1(rowOf(type).defaultLabel); }

}  // namespace kv::media
