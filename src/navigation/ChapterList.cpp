#include "navigation/ChapterList.h"

#include <algorithm>

namespace kv::navigation {

int mainTitleOf(std::span<const int> chapterCounts) {
  int best = 0, mostChapters = 0;
  for (std::size_t i = 0; i < chapterCounts.size(); ++i)
    if (chapterCounts[i] > mostChapters) {
      mostChapters = chapterCounts[i];
      best = int(i) + 1;
    }
  return best;
}

QString titleCaption(const PartWords& words, int title) {
  return words.title + QStringLiteral("  ") + QString::number(title) + QStringLiteral(" ...");
}

QString chapterCaption(const PartWords& words, int chapter) {
  return words.chapter + QStringLiteral("  ") + QString::number(chapter);
}

QString partCaption(const ChapterList& list, const PartWords& words, int index) {
  if (list.kind == PartKind::PlaylistEntries)
    return words.mediaFiles + QLatin1Char(' ') + QString::number(index + 1);
  return (list.video ? words.video : words.music) + QStringLiteral("  ") +
         QString::number(index + 1);
}

QString rootCaption(PartKind kind, bool dvdFolder, const QString& volumeLabel,
                    const PartWords& words) {
  if (kind == PartKind::DvdTitles && dvdFolder) return words.dvdFolder;
  if (kind == PartKind::PlaylistEntries) return words.mediaFiles;
  constexpr int kLongest = 18;
  return volumeLabel.size() > kLongest ? volumeLabel.left(kLongest) + QStringLiteral("...")
                                       : volumeLabel;
}

}  // namespace kv::navigation
