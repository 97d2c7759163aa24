// libFuzzer target for the texts the media layer reads from outside: mountinfo, udev's escaped
// labels, drive declarations and file paths.
#include "media/FolderDrives.h"
#include "media/MediaClass.h"
#include "media/MountInfo.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QList<kv::media::MountEntry> entries = kv::media::parseMountInfo(bytes);
  for (const auto& e : entries) (void)kv::media::mountPointOf(entries, e.major, e.minor);
  (void)kv::media::decodeOctalEscapes(bytes);
  (void)kv::media::decodeHexEscapes(bytes);
  const QString text = QString::fromUtf8(bytes);
  (void)kv::media::parseFolderDrives(text.split(QLatin1Char('\n')));
  (void)kv::media::mediaGroupOf(kv::media::mediaClassOf(text));
  return 0;
}
