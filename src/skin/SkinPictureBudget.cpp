/*
 * Counts the pixels a picture would decode to by reading only its header with `QImageReader`,
 * either from a device the caller has positioned or from a file it opens by path.
 */
#include "skin/SkinPictureBudget.h"

#include <QFile>
#include <QImageReader>

namespace kv::skin {

namespace {

qint64 pixelsOf(QImageReader& reader) {
  if (!reader.canRead()) return 0;
  const QSize size = reader.size();
  if (!size.isValid()) return -1;
  // Multiplied in 64 bits: 50000 × 50000 gives 2.5 billion, which would overflow an `int`.
  return qint64(size.width()) * qint64(size.height());
}

}  // namespace

qint64 picturePixels(QIODevice& device) {
  QImageReader reader(&device);
  reader.setDecideFormatFromContent(true);  // package names are not to be trusted
  return pixelsOf(reader);
}

qint64 picturePixels(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return picturePixels(file);
}

}  // namespace kv::skin
