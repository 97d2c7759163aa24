#pragma once
// The parts of the current source the chapter list shows and steps through: the titles and
// chapters of a DVD, the tracks of a Video CD, Super Video CD or audio CD, or the entries of the
// playlist. The chapter menu, its pop-up copy and the side panel's tree are drawn from it.
// Platform-free.

#include <QString>

#include <span>
#include <vector>

namespace kv::navigation {

enum class PartKind { None, DvdTitles, Tracks, PlaylistEntries };

// The captions' words, from the language in force.
struct PartWords {
  QString title;       // message 9
  QString chapter;     // message 10
  QString mediaFiles;  // message 11
  QString dvdFolder;   // message 12
  QString music;       // message 13
  QString video;       // message 14
};

struct ChapterList {
  PartKind kind = PartKind::None;
  std::vector<int> chapterCounts;  // DVD: chapters of title t at t - 1
  int count = 0;                   // tracks or playlist entries
  bool video = true;               // tracks: a Video CD's (else music)
  QString rootCaption;

  int titleCount() const { return int(chapterCounts.size()); }
  int chaptersOf(int title) const {
    return title >= 1 && title <= titleCount() ? chapterCounts[std::size_t(title - 1)] : 0;
  }
  bool isEmpty() const { return kind == PartKind::None || (titleCount() == 0 && count == 0); }
};

// The title that counts as the DVD's main title, from the chapter counts of titles 1, 2, ...
// (a scan stops at the first title without chapters): the first title with the most chapters.
// 0 when no title has any, so the caller keeps the main title it had.
int mainTitleOf(std::span<const int> chapterCounts);

// Captions of the menu items and tree nodes.
QString titleCaption(const PartWords& words, int title);                          // "Title  2 ..."
QString chapterCaption(const PartWords& words, int chapter);                      // "Chapter  3"
QString partCaption(const ChapterList& list, const PartWords& words, int index);  // 0-based
// The tree's root: the DVD folder's word, the playlist's word, or the disc's label (18
// characters at most, then "...").
QString rootCaption(PartKind kind, bool dvdFolder, const QString& volumeLabel,
                    const PartWords& words);

// A DVD part as one command argument (the chapter item's Tag and help context) and back.
constexpr int dvdPartArgument(int title, int chapter) { return title * 1000 + chapter; }
constexpr int titleOfArgument(int argument) { return argument / 1000; }
constexpr int chapterOfArgument(int argument) { return argument % 1000; }

}  // namespace kv::navigation
