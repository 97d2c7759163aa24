#pragma once
// An audio CD image (.cue sheet and its .bin) read through libcdio, as cdiocddasrc will play it.

#include <QString>

namespace kv::media {

struct CueImageInfo {
  bool readable = false;  // libcdio could open the sheet and its data file
  int audioTracks = 0;
  QString title;  // the sheet's disc TITLE (CD-TEXT), empty when it has none
};

CueImageInfo readCueImage(const QString& cuePath);

}  // namespace kv::media
