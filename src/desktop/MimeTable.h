#pragma once
// The extension → MIME type table (data/ExtensionMime.txt, shipped as "ExtensionMime.txt"):
// which shared-mime-info types stand for the file types of the type list ("ListFileType.ini"),
// so the file types the user chose become MIME types the desktop associates. Platform-free.

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::desktop {

struct MimeTableEntry {
  QString extension;       // lower case, without the dot
  QStringList types;       // one or more MIME types, the main one first
  bool addsGlob = false;   // our MIME package adds "*.<extension>" to a known type
  QString newTypeComment;  // non-empty: our MIME package defines the type
};

// Lines "extension type[;type...] [glob | new Comment]"; '#' starts a comment line. Malformed
// lines (a single field) are skipped.
QList<MimeTableEntry> parseMimeTable(const QString& text);
// The table file read; empty when it cannot be read.
QList<MimeTableEntry> loadMimeTable(const QString& path);

// Every type of the table, each once, in table order.
QStringList allMimeTypes(const QList<MimeTableEntry>& table);
// The types of the chosen masks ("*.avi", compared without case), each once, in table order.
// A type is chosen when any chosen extension names it (.mpg and .mpeg share video/mpeg).
QStringList mimeTypesOfMasks(const QList<MimeTableEntry>& table, const QStringList& masks);

// The disc handlers' content types (x-content/...), as the desktop names inserted media.
QStringList dvdContentTypes();  // DVD, Video CD, Super Video CD ("AutoScanDrives")
QString audioCdContentType();   // audio CD ("AudioCD")

}  // namespace kv::desktop
