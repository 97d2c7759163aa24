/*
 * Reads mountinfo text into entries and looks up where a device's file system is mounted.
 * parseMountInfo splits the text into lines and each line into space-separated fields. It locates
 * the "-" separator after the optional fields and decodes octal escapes in the fields it keeps.
 * mountPointOf then searches those entries for a device number whose root is "/". The hex decoder
 * handles the same kind of escaping for udev values.
 */
#include "media/MountInfo.h"

#include <QList>

namespace kv::media {

namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The field must have a colon that is not its first character; "11:0" gives 11 and 0, and a
// non-number on either side fails.
bool parseMajorMinor(const QByteArray& field, unsigned& major, unsigned& minor) {
  const int colon = field.indexOf(':');
  if (colon <= 0) return false;
  bool okMajor = false, okMinor = false;
  major = field.left(colon).toUInt(&okMajor);
  minor = field.mid(colon + 1).toUInt(&okMinor);
  return okMajor && okMinor;
}

}  // namespace

QString decodeOctalEscapes(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  // The i + 3 < size test makes sure three digits follow the backslash; incomplete or non-octal
  // escapes are copied unchanged.
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
        isOctal(field[i + 2]) && isOctal(field[i + 3])) {
      // "\040" becomes (0<<6)|(4<<3)|0 = 32, a space, so "my\040disc" decodes to "my disc".
      out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  // Bytes are rebuilt first and read as UTF-8 afterwards, so a multi-byte character escaped one
  // byte at a time comes back whole.
  return QString::fromUtf8(out);
}

QString decodeHexEscapes(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x' &&
        hexValue(field[i + 2]) >= 0 && hexValue(field[i + 3]) >= 0) {
      // "\x20" becomes 2*16+0 = 32.
      out += char(hexValue(field[i + 2]) * 16 + hexValue(field[i + 3]));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return QString::fromUtf8(out);
}

QList<MountEntry> parseMountInfo(const QByteArray& text) {
  // id parent major:minor root mount-point options [optional fields...] - fstype source super
  QList<MountEntry> entries;
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    // Ten fields is the least a line can have: six fixed ones, the separator, file system type,
    // source and super options. The empty piece after the final newline is dropped here.
    if (fields.size() < 10) continue;
    // The search starts at field 6 because optional fields can only begin there; fstype and source
    // must both follow the separator.
    const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
    if (separator < 0 || separator + 2 >= fields.size()) continue;
    MountEntry entry;
    if (!parseMajorMinor(fields[2], entry.major, entry.minor)) continue;
    entry.root = decodeOctalEscapes(fields[3]);
    entry.mountPoint = decodeOctalEscapes(fields[4]);
    entry.fsType = decodeOctalEscapes(fields[separator + 1]);
    entry.source = decodeOctalEscapes(fields[separator + 2]);
    entries << entry;
  }
  return entries;
}

QString mountPointOf(const QList<MountEntry>& entries, unsigned major, unsigned minor) {
  // Only entries whose root is "/" count, and the first such match in file order wins.
  for (const MountEntry& e : entries)
    if (e.major == major && e.minor == minor && e.root == QLatin1String("/")) return e.mountPoint;
  return {};
}

}  // namespace kv::media
