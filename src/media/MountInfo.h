#pragma once
// Reading /proc/self/mountinfo: where the file system of a block device is mounted.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kv::media {

struct MountEntry {
  unsigned major = 0;
  unsigned minor = 0;
  QString root;        // the folder of the file system mounted here ("/" for a whole disc)
  QString mountPoint;  // octal escapes (\040) decoded
  QString fsType;
  QString source;
};

// Parses the text of a mountinfo file; malformed lines are skipped.
QList<MountEntry> parseMountInfo(const QByteArray& text);

// The first mount point of the whole file system of device major:minor; empty when it is not
// mounted (a bind mount of a subfolder does not show the disc root, so it does not count).
QString mountPointOf(const QList<MountEntry>& entries, unsigned major, unsigned minor);

// Decodes the \ooo escapes of mountinfo fields and the \xHH escapes of udev's *_ENC properties.
QString decodeOctalEscapes(const QByteArray& field);
QString decodeHexEscapes(const QByteArray& field);

}  // namespace kv::media
