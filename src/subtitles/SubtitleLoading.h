#pragma once
// Finding and loading the ".SRT" file that belongs to a media file.

#include "subtitles/SubtitleCues.h"

#include <QString>
#include <QStringList>

namespace kv::subtitles {

// The paths tried for a media file, in order. The first is the media path with its extension
// (dot included) replaced by ".SRT", and the second the same with ".srt", the usual spelling on
// case-sensitive file systems. Only the file name's own extension is replaced, so a folder or an
// earlier part of the name that happens to hold the same text stays as it is
// ("/v/a.avi/film.avi" gives "/v/a.avi/film.SRT"). A path without an extension gets the suffix
// appended.
QStringList subtitleCandidates(const QString& mediaPath);

// The first candidate that is an existing file, or an empty text.
QString findSubtitleFile(const QString& mediaPath);

// How a media file was opened; it decides which settings allow the automatic load.
enum class OpenRoute {
  PlaylistEntry,        // starting a file or playlist entry: "Subtitle"/"Autoscan"
  AutomaticOrFavorite,  // start-up play or the favourites: "Autoscan" and "Video"/"AutoSrt"
};

// Clears `cues` and, when the settings allow it and a candidate exists, loads it. True when a
// file was loaded (it may still hold no cues).
bool loadSubtitleForMedia(SubtitleCues& cues, const QString& mediaPath, OpenRoute route);

// The subtitle field of the open-file dialog: clears `cues` and, when "Autoscan" is set and
// the field names an existing file whose extension upper-cased is ".SRT", loads it.
bool loadSubtitleFromField(SubtitleCues& cues, const QString& fieldPath);

}  // namespace kv::subtitles
