#pragma once
// One loaded language pack: its paragraphs as lines, read by number. A line the pack lacks reads
// as an empty text, so a short pack from outside shows blanks rather than failing.

#include "lang/LineLayout.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::lang {

class LanguagePack {
 public:
  LanguagePack() = default;
  explicit LanguagePack(QStringList lines) : lines_(std::move(lines)) {}

  // Parses a pack document (see RtfReader.h). Empty when the bytes are not a document.
  static std::optional<LanguagePack> fromDocument(QByteArrayView document);

  bool isEmpty() const { return lines_.isEmpty(); }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  const QStringList& lines() const { return lines_; }
  QString line(int number) const { return lines_.value(number); }
  // The lines of a group, in line order (the entries of a list).
  QStringList lines(LineRange range) const;

  QString fontName() const { return line(line::FontName); }
  // Line 1 as a number; empty when the line is missing or not a whole number.
  std::optional<int> fontPointSize() const;

  // Whether every line 0-438 is there and line 1 is a number: what a pack from outside must
  // offer before the player lists it.
  bool isComplete() const;

 private:
  QStringList lines_;
};

}  // namespace kv::lang
