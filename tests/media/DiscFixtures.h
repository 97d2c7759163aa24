#pragma once
// Real disc trees and audio CD images for the drive tests, made in the test sandbox.

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace kv::media::test {

// A folder standing for a mounted disc, holding the given files (relative paths; empty files).
QString makeDiscFolder(const QString& hint, std::initializer_list<const char*> files);

// A sparse file of `bytes` bytes (parents created).
bool makeSizedFile(const QString& path, qint64 bytes);

// An audio CD image: a .cue sheet and its .bin of CD audio made by sox, one track per entry of
// `trackSeconds`, after a data track when `leadingDataTrack` (a mixed-mode disc). `title`
// empty: no TITLE line. Returns the .cue path, empty on failure.
QString makeAudioCdImage(const QString& hint, const QString& title,
                         std::initializer_list<int> trackSeconds, bool leadingDataTrack = false);

// A Video CD (`superVideoCd` false) or Super Video CD image made by vcdimager from a clip of
// `seconds` seconds (ffmpeg, the disc's own format): its .cue sheet path, empty on failure.
QString makeVideoCdImage(const QString& hint, bool superVideoCd, int seconds);

// The same disc as a folder, as a disc's files copied to a hard disk: the marker file and the
// track file (MPEGAV/AVSEQ01.DAT, or MPEG2/AVSEQ01.MPG on a Super Video CD). Its path, empty
// on failure.
QString makeVideoCdFolder(const QString& hint, bool superVideoCd, int seconds);

// A DVD image (.iso: ISO 9660 and UDF with the DVD-Video layout, by genisoimage) of the folder
// `dvdFolder` (holding VIDEO_TS), with volume name `label`; its path, empty on failure.
QString makeDvdIso(const QString& hint, const QString& dvdFolder, const QString& label);
// The same image with its ISO 9660 volume descriptors blanked: a UDF-only DVD image.
QString makeUdfOnlyDvdIso(const QString& hint, const QString& dvdFolder, const QString& label);

}  // namespace kv::media::test
