/*
 * Parses pack documents into lines, and reads the font lines and completeness from them.
 */
#include "lang/LanguagePack.h"

#include "lang/RtfReader.h"

namespace kv::lang {

std::optional<LanguagePack> LanguagePack::fromDocument(QByteArrayView document) {
  RtfParagraphs read = readRtfParagraphs(document);
  if (!read.ok()) return std::nullopt;
  return LanguagePack(std::move(read.paragraphs));
}

QStringList LanguagePack::lines(LineRange range) const {
  QStringList result;
  result.reserve(range.count);
  // Lines beyond the pack read as empty, so the result always has range.count entries.
  for (int i = 0; i < range.count; ++i) result.append(line(range.line(i)));
  return result;
}

std::optional<int> LanguagePack::fontPointSize() const {
  bool ok = false;
  // Trimmed first, so " 9 " gives 9, while "9pt" gives no value.
  const int size = line(line::FontSize).trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return size;
}

bool LanguagePack::isComplete() const {
  return lineCount() >= kRequiredLineCount && fontPointSize().has_value();
}

}  // namespace kv::lang
