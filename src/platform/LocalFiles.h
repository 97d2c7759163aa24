#pragma once
// Files named by text that may hold bytes that are not UTF-8 (LocalBytes.h). Qt's own file
// classes encode such a name with U+FFFD in place of those bytes and miss the file; these go
// through the very bytes. Use them wherever a name comes from the user or the disk (the command
// line, the dialogs, stored paths) rather than from the program itself.

#include <QString>

class QFile;

namespace kv::platform {

bool localPathExists(const QString& path);
bool isLocalFile(const QString& path);  // a regular file, links followed
bool isReadableLocalFile(const QString& path);
bool isLocalFolder(const QString& path);

// Opens `file` (a QFile without a name) read-only on `path`; false when it cannot be opened.
bool openLocalFile(QFile& file, const QString& path);

}  // namespace kv::platform
