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

}  // namespace kv::media::test
