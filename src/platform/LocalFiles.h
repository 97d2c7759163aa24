#pragma once
// Files named by text that may hold bytes that are not UTF-8 (LocalBytes.h). Qt's own file
// classes encode such a name with U+FFFD in place of those bytes and miss the file; these go
// through the very bytes. Use them wherever a name comes from the user or the disk (the command
// line, the dialogs, stored paths) rather than from the program itself.

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class QFile;

namespace kv::platform {

// The path a "file:" URI names on this machine (percent-escapes decoded; an empty host or
// "localhost"); nothing for another scheme, another host or no path.
std::optional<QString> localPathOfFileUri(const QString& uri);

bool localPathExists(const QString& path);
bool isLocalFile(const QString& path);  // a regular file, links followed
bool isReadableLocalFile(const QString& path);
bool isLocalFolder(const QString& path);

// Opens `file` (a QFile without a name) read-only on `path`; false when it cannot be opened.
bool openLocalFile(QFile& file, const QString& path);

// Makes one folder (mode 0777 less the umask); false when it cannot be made or exists.
bool makeLocalFolder(const QString& path);

// One entry of a folder, named as the system names it (bytes that are not UTF-8 kept).
struct LocalEntry {
  QString name;
  bool folder = false;  // links followed
  qint64 size = 0;
  QDateTime modified;
};
// The entries of `folder` but "." and "..", and the hidden ones (a leading dot) unless asked
// for, in the order the system gives them. Qt's own listings leave out every name that is not
// UTF-8, so such a file could not even be chosen.
std::vector<LocalEntry> listLocalFolder(const QString& folder, bool withHidden = false);

}  // namespace kv::platform
