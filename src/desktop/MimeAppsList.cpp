/*
 * Holds mimeapps.list as a list of Line records, each keeping its original text plus the section,
 * key and value parsed from it. Edits touch only their own lines, and toText joins the rest back
 * as they were. parse fills the list; value, setValue and remove look lines up by section and key;
 * splitList and joinList convert the ';'-separated application lists used in values.
 * endsWithNewline_ records whether the text ended with a line break, so the output keeps it.
 */
#include "desktop/MimeAppsList.h"

namespace kv::desktop {

MimeAppsList MimeAppsList::parse(const QString& text) {
  MimeAppsList list;
  if (text.isEmpty()) return list;
  QStringList raw = text.split(QLatin1Char('\n'));
  // A final newline would split into a trailing empty item; dropping it and keeping the flag lets
  // toText restore it exactly.
  list.endsWithNewline_ = text.endsWith(QLatin1Char('\n'));
  if (list.endsWithNewline_) raw.removeLast();
  QString section;
  for (QString text : raw) {
    // CRLF endings lose their '\r', so the file is written back with '\n' only.
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      section = trimmed.mid(1, trimmed.size() - 2);
      line.header = true;
      line.section = section;
    } else {
      line.section = section;
      const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
      // A key needs a section and a name; anything else is kept as it is and never read.
      if (!section.isEmpty() && !trimmed.startsWith(QLatin1Char('#')) && equals > 0) {
        line.key = trimmed.left(equals).trimmed();
        line.value = trimmed.mid(equals + 1).trimmed();
      }
    }
    list.lines_ << line;
  }
  return list;
}

QString MimeAppsList::toText() const {
  QStringList texts;
  for (const Line& line : lines_) texts << line.text;
  QString text = texts.join(QLatin1Char('\n'));
  if (!lines_.isEmpty() && endsWithNewline_) text += QLatin1Char('\n');
  return text;
}

std::optional<QString> MimeAppsList::value(const QString& section, const QString& key) const {
  std::optional<QString> found;
  for (const Line& line : lines_)
    if (!line.key.isEmpty() && line.section == section && line.key == key) found = line.value;
  return found;
}

void MimeAppsList::setValue(const QString& section, const QString& key, const QString& value) {
  const QString text = key + QLatin1Char('=') + value;
  bool done = false;
  // An index loop because duplicates after the first match are removed in place; i is not advanced
  // after a removal.
  for (qsizetype i = 0; i < lines_.size();) {
    Line& line = lines_[i];
    if (!line.key.isEmpty() && line.section == section && line.key == key) {
      if (done) {
        lines_.removeAt(i);
        continue;
      }
      line.text = text;
      line.value = value;
      done = true;
    }
    ++i;
  }
  if (done) return;
  Line entry;
  entry.text = text;
  entry.section = section;
  entry.key = key;
  entry.value = value;
  // After the last non-blank line of the section (its last header when it is there twice).
  qsizetype insertAt = -1;
  // Blank lines of the section are not counted, so a new key goes before the blank gap that
  // separates the section from the next one.
  for (qsizetype i = 0; i < lines_.size(); ++i)
    if (lines_[i].section == section && (lines_[i].header || !lines_[i].text.trimmed().isEmpty()))
      insertAt = i + 1;
  if (insertAt < 0) {
    if (!lines_.isEmpty() && !endsWithNewline_) endsWithNewline_ = true;
    Line header;
    header.text = QLatin1Char('[') + section + QLatin1Char(']');
    header.section = section;
    header.header = true;
    // A blank line separates the new section from preceding text unless that text already ends
    // blank.
    if (!lines_.isEmpty() && !lines_.last().text.trimmed().isEmpty()) lines_ << Line{};
    lines_ << header << entry;
    endsWithNewline_ = true;
    return;
  }
  lines_.insert(insertAt, entry);
}

void MimeAppsList::remove(const QString& section, const QString& key) {
  lines_.removeIf([&](const Line& line) {
    return !line.key.isEmpty() && line.section == section && line.key == key;
  });
}

QStringList MimeAppsList::splitList(const QString& value) {
  QStringList ids;
  for (const QString& id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!id.trimmed().isEmpty()) ids << id.trimmed();
  return ids;
}

QString MimeAppsList::joinList(const QStringList& ids) {
  // An empty list joins to an empty string, not ";".
  return ids.isEmpty() ? QString() : ids.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace kv::desktop
