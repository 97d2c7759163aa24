#include "marks/BookmarkNames.h"

namespace kv::marks {

namespace {
QString twoDigits(std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
constexpr int kLabelLength = 16;
}  // namespace

QString bookmarkLabel(int title, int chapter, std::int64_t positionSeconds) {
  // The time wraps after a day, as the time displays do.
  const std::int64_t s = ((positionSeconds % 86400) + 86400) % 86400;
  return QStringLiteral("T%1C%2  %3:%4:%5")
      .arg(twoDigits(title), twoDigits(chapter), twoDigits(s / 3600), twoDigits(s / 60 % 60),
           twoDigits(s % 60));
}

QString bookmarkFileName(std::uint64_t discId, const QString& label) {
  return QString::number(discId) + QLatin1Char('_') +
         QString(label).replace(QLatin1Char(':'), QLatin1Char('-')) + QStringLiteral(".bmk");
}

QString labelOfBookmarkFile(const QString& fileName, std::uint64_t discId) {
  const QString prefix = QString::number(discId) + QLatin1Char('_');
  if (!fileName.startsWith(prefix) ||
      !fileName.endsWith(QStringLiteral(".bmk"), Qt::CaseInsensitive))
    return {};
  return fileName.mid(prefix.size(), kLabelLength).replace(QLatin1Char('-'), QLatin1Char(':'));
}

QString resumeFileName(std::uint64_t discId) {
  return QStringLiteral("ST") + QString::number(discId) + QStringLiteral(".Bmk");
}

QString pictureOfBookmark(const QString& bookmarkPath) {
  return bookmarkPath.left(bookmarkPath.size() - 4) + QStringLiteral(".bmp");
}

}  // namespace kv::marks
