#pragma once
// Disc images a user hands the player instead of a disc: a DVD .iso (libdvdnav reads it as it
// is), and a .cue sheet with its .bin holding an audio CD (played through cdiocddasrc) or a
// Video CD / Super Video CD (its MPEG tracks read sector by sector by our kvvcdsrc). The disc
// type comes from the image's ISO 9660 file system, by the same marker files a mounted disc
// shows; nothing is mounted.

#include "media/SourceKind.h"

#include <QList>
#include <QString>

namespace kv::media {

struct DiscImageInfo {
  bool readable = false;  // libcdio / libiso9660 could open the image
  DiscType type = DiscType::None;
  int audioTracks = 0;
  QList<int> videoTracks;  // Video CD / Super Video CD: the 1-based tracks holding MPEG streams
  QString label;           // a cue sheet's disc TITLE (CD-TEXT) or the ISO volume name
};

// A path that names a disc image by its extension (".iso", ".cue", without case), or a ".bin"
// with its ".cue" beside it.
bool isDiscImageFile(const QString& path);
// The file libcdio or libdvdnav opens for an image: a ".bin" gives the ".cue" beside it (same
// name, either case); other paths come back as they are.
QString discImageSheet(const QString& path);

DiscImageInfo readDiscImage(const QString& path);

}  // namespace kv::media
