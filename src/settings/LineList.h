#pragma once
// Line lists: plain UTF-8 text files holding one entry per line (favourites, file types).

#include <QString>
#include <QStringList>

namespace kv::settings {

// The lines of the file, without line ends ("\n" or "\r\n"); empty when the file is missing.
// A final line end does not add an empty entry.
QStringList loadLines(const QString& path);

// Writes every entry followed by "\n", aside first and then renamed over the old file.
// Creates the folder. Returns false when the file could not be written.
bool saveLines(const QString& path, const QStringList& lines);

}  // namespace kv::settings
