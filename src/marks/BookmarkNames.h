#pragma once
// How bookmarks and resume files are named: a bookmark of disc 987 in title 1, chapter 5 at
// 00:12:34 is "987_T01C05  00-12-34.bmk" (its picture ".bmp"), shown as "T01C05  00:12:34"; the
// disc's resume file is "ST987.Bmk". A disc's files are found by the identifier and "_", so a
// disc whose identifier begins another's never lists the other's. Platform-free.

#include <QString>

#include <cstdint>

namespace kv::marks {

// "T01C05  00:12:34" (16 characters).
QString bookmarkLabel(int title, int chapter, std::int64_t positionSeconds);
// "987_T01C05  00-12-34.bmk".
QString bookmarkFileName(std::uint64_t discId, const QString& label);
// The label of a bookmark file of this disc ("T01C05  00:12:34"); empty for any other file.
QString labelOfBookmarkFile(const QString& fileName, std::uint64_t discId);
// "ST987.Bmk".
QString resumeFileName(std::uint64_t discId);
// The ".bmp" beside a ".bmk".
QString pictureOfBookmark(const QString& bookmarkPath);

}  // namespace kv::marks
