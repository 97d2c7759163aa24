#pragma once
// SubtitleCues: the cue list of one SubRip (".SRT") file.
//
// A cue keeps whole seconds only (milliseconds are dropped) and its text lines joined by a
// carriage return. Reading follows the player's long-standing rules: a timing line is any
// line of exactly 29 characters ("hh:mm:ss,mmm --> hh:mm:ss,mmm"); lines of other lengths
// before it (cue numbers, stray text) are skipped; a time field that is not a number ends the
// reading and keeps the cues read so far.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace kv::subtitles {

struct Cue {
  int start = 0;  // seconds
  int end = 0;    // seconds
  QString text;   // lines joined by '\r'
};

class SubtitleCues {
 public:
  // Clears the list and reads the file. True when the file has at least one line (a file
  // without timing lines still gives true and no cues); false when it is missing, unreadable
  // or empty.
  bool load(const QString& path);
  // The same from bytes already in memory (encodings as in TextDecoding.h).
  bool loadBytes(const QByteArray& bytes);
  // The same from decoded lines.
  bool loadLines(const QStringList& lines);

  void clear();

  // The 1-based number of the first cue that starts exactly at `second`, or 0. One lookup,
  // however many cues the file holds (it runs at every tick).
  int cueAt(int second) const;

  int count() const { return static_cast<int>(cues_.size()); }
  bool isEmpty() const { return cues_.empty(); }
  // 1-based, as cueAt() returns; out-of-range numbers give an empty cue.
  const Cue& cue(int number) const;
  const std::vector<Cue>& cues() const { return cues_; }

 private:
  std::vector<Cue> cues_;
  QHash<int, int> firstAt_;  // start second -> number of the first cue starting then
};

// The length of a recognised timing line.
inline constexpr int kTimingLineLength = 29;

}  // namespace kv::subtitles
