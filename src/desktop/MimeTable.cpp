/*
 * Reads the shipped extension table and maps the user's chosen file masks to MIME types.
 * parseMimeTable turns each line into an entry holding the extension, its types and an optional
 * glob or new marker; loadMimeTable supplies the file text. allMimeTypes and mimeTypesOfMasks
 * flatten entries into duplicate-free type lists in table order, and two more functions give the
 * fixed disc content types.
 */
#include "desktop/MimeTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace kv::desktop {

QList<MimeTableEntry> parseMimeTable(const QString& text) {
  static const QRegularExpression kSpace(QStringLiteral("\\s+"));
  QList<MimeTableEntry> table;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // Fields split on any run of whitespace, so a "new" comment is rebuilt from its words joined
    // by single spaces.
    const QStringList fields = line.split(kSpace, Qt::SkipEmptyParts);
    if (fields.size() < 2) continue;
    MimeTableEntry entry;
    entry.extension = fields[0].toLower();
    // Stored lower case without "*.", matching how mimeTypesOfMasks treats masks; "*.AVI" becomes
    // "avi".
    if (entry.extension.startsWith(QLatin1String("*."))) entry.extension.remove(0, 2);
    entry.types = fields[1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A type field of only ';' yields no types and the line is dropped.
    if (entry.types.isEmpty()) continue;
    if (fields.size() > 2) {
      // An unknown third field leaves addsGlob false; "new" with no comment words falls back to
      // the first type.
      if (fields[2] == QLatin1String("glob")) {
        entry.addsGlob = true;
      } else if (fields[2] == QLatin1String("new")) {
        entry.addsGlob = true;
        entry.newTypeComment = fields.mid(3).join(QLatin1Char(' '));
        if (entry.newTypeComment.isEmpty()) entry.newTypeComment = entry.types[0];
      }
    }
    table << entry;
  }
  return table;
}

QList<MimeTableEntry> loadMimeTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseMimeTable(QString::fromUtf8(file.readAll()));
}

QStringList allMimeTypes(const QList<MimeTableEntry>& table) {
  QStringList types;
  for (const MimeTableEntry& entry : table)
    for (const QString& type : entry.types)
      if (!types.contains(type)) types << type;
  return types;
}

QStringList mimeTypesOfMasks(const QList<MimeTableEntry>& table, const QStringList& masks) {
  QSet<QString> extensions;
  for (QString mask : masks) {
    mask = mask.trimmed().toLower();
    if (mask.startsWith(QLatin1String("*."))) mask.remove(0, 2);
    if (!mask.isEmpty()) extensions.insert(mask);
  }
  QStringList types;
  for (const MimeTableEntry& entry : table)
    if (extensions.contains(entry.extension))
      for (const QString& type : entry.types)
        if (!types.contains(type)) types << type;
  return types;
}

QStringList dvdContentTypes() {
  return {QStringLiteral("x-content/video-dvd"), QStringLiteral("x-content/video-vcd"),
          QStringLiteral("x-content/video-svcd")};
}

QString audioCdContentType() { return QStringLiteral("x-content/audio-cdda"); }

}  // namespace kv::desktop
