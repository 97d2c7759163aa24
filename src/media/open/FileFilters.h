#pragma once
// File-dialog filter lists: entries "description|mask;mask;...", filled by the caller before the
// dialog shows.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kv::open {

struct FileFilter {
  QString description;
  QStringList masks;

  bool operator==(const FileFilter&) const = default;
};

// Splits one entry at its first "|"; masks are separated by ";" (empty pieces dropped). An entry
// without "|" is a description with no masks.
FileFilter parseFilterEntry(const QString& entry);
QList<FileFilter> parseFilterEntries(const QStringList& entries);

// Whether a file name matches one of the masks ("*" and "?" wildcards), without regard to case
// as the masks are written in upper or lower case at will.
bool matchesMasks(const QString& fileName, const QStringList& masks);

// The same test with the masks compiled once, for long listings.
class MaskMatcher {
 public:
  explicit MaskMatcher(const QStringList& masks);
  bool matches(const QString& fileName) const;

 private:
  QRegularExpression pattern_;
  bool empty_;
};

// The 25 media filters of the open-media browse button, in menu order.
const QStringList& mediaFilterEntries();
// The single entry of the subtitle browse button.
QString subtitleFilterEntry();
// The single entry of the open-DVD-folder command.
QString dvdFolderFilterEntry();

}  // namespace kv::open
