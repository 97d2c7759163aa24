#include "subtitles/SubtitleCues.h"

#include "platform/LocalFiles.h"
#include "subtitles/TextDecoding.h"

#include <QFile>

#include <optional>

namespace kv::subtitles {

namespace {

const QString kSeparator = QStringLiteral(" --> ");

// Characters [from, from + 2) of a time text as a decimal number; nothing when they are
// missing or not all digits.
std::optional<int> twoDigitField(const QString& text, qsizetype from) {
  const QString field = text.mid(from, 2);
  if (field.isEmpty()) return std::nullopt;
  int value = 0;
  for (QChar c : field) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

// hh:mm:ss,mmm -> whole seconds.
std::optional<int> timeSeconds(const QString& text) {
  const auto h = twoDigitField(text, 0);
  const auto m = twoDigitField(text, 3);
  const auto s = twoDigitField(text, 6);
  if (!h || !m || !s) return std::nullopt;
  return *h * 3600 + *m * 60 + *s;
}

}  // namespace

bool SubtitleCues::load(const QString& path) {
  clear();
  QFile file;
  if (!platform::openLocalFile(file, path)) return false;
  return loadBytes(file.readAll());
}

bool SubtitleCues::loadBytes(const QByteArray& bytes) {
  return loadLines(splitTextLines(decodeSubtitleText(bytes, localeCodeset())));
}

bool SubtitleCues::loadLines(const QStringList& lines) {
  clear();
  if (lines.isEmpty()) return false;
  const qsizetype n = lines.size();
  qsizetype i = 0;
  while (i < n) {
    // The line at i is the cue number (or a stray line); the timing line comes after it.
    qsizetype timing = i + 1;
    while (timing < n && lines.at(timing).size() != kTimingLineLength) ++timing;
    if (timing >= n) break;

    const QString& line = lines.at(timing);
    const qsizetype sep = line.indexOf(kSeparator);
    const QString startText = sep < 0 ? QString() : line.left(sep);
    const QString endText = sep < 0 ? QString() : line.mid(sep + kSeparator.size());
    const auto start = timeSeconds(startText);
    const auto end = timeSeconds(endText);
    if (!start || !end) break;

    QStringList text;
    qsizetype j = timing + 1;
    while (j < n && !lines.at(j).isEmpty()) text.append(lines.at(j++));
    cues_.push_back(Cue{*start, *end, text.join(QLatin1Char('\r'))});
    if (!firstAt_.contains(*start)) firstAt_.insert(*start, int(cues_.size()));
    i = j + 1;  // past the empty line that ended the text
  }
  return true;
}

void SubtitleCues::clear() {
  cues_.clear();
  firstAt_.clear();
}

int SubtitleCues::cueAt(int second) const { return firstAt_.value(second, 0); }

const Cue& SubtitleCues::cue(int number) const {
  static const Cue kNone;
  if (number < 1 || number > count()) return kNone;
  return cues_[static_cast<std::size_t>(number - 1)];
}

}  // namespace kv::subtitles
