#pragma once
// What the files of a mounted disc say about it: the disc type from its marker files and the
// track files of a Video CD or Super Video CD. Linux shows ISO 9660 names in whatever case the
// mount options give, so every name here is looked up without regard to case.

#include "media/SourceKind.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kv::media {

// `relative` ("VIDEO_TS/VIDEO_TS.IFO") resolved below `root` component by component, each
// compared without case (an exact match wins). Empty when some component is missing.
QString findPathNoCase(const QString& root, const QString& relative);

// The disc type of a disc mounted at `mountPoint` (may be empty) with `audioTracks` audio
// tracks. The highest type whose marker is present wins: audio CD beats Video CD beats Super
// Video CD beats DVD.
DiscType detectDiscType(const QString& mountPoint, int audioTracks);

// Only files of at least this size are Video CD / Super Video CD tracks, unless no file of the
// disc reaches it (a disc of short clips), when every file is.
inline constexpr std::int64_t kMinTrackFileBytes = 10'000'000;

// The track files of a Video CD (*.DAT) or Super Video CD (*.MPG) mounted at `mountPoint`:
// MPEGAV's tracks (and a Super Video CD's MPEG2's) when their total size exceeds SEGMENT's,
// otherwise SEGMENT's (equal totals included). Search order: within a folder, files by name (the
// order of ISO 9660 directory records), then its subfolders by name. Empty for any other kind.
QStringList videoCdTrackFiles(const QString& mountPoint, SourceKind kind);

}  // namespace kv::media
