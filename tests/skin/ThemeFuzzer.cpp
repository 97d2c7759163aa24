// libFuzzer target: the skin package reader on arbitrary bytes, then what the windows read of
// an unpacked skin (its skin files, its pictures). Whatever the input, unpacking must neither
// crash nor write outside its folder, and the pictures it lets through must decode within the
// skin's pixel budget: run with -rss_limit_mb / -malloc_limit_mb (docs/PERFORMANCE.md), so a
// picture that gets around the budget shows as an allocation over the limit.
#include "skin/SkinFile.h"
#include "skin/SkinPictureBudget.h"
#include "skin/ThemeArchive.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir root;
  static const QString work = root.path() + QStringLiteral("/work");
  QDir(work).removeRecursively();
  QDir().mkpath(work);
  kv::skin::UnpackLimits limits;
  limits.maxTotalBytes = 4 << 20;  // keep each run small
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const kv::skin::UnpackResult r = kv::skin::unpackThemeBytes(bytes, work, limits);
  // Nothing may appear beside the working folder.
  if (QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() !=
      1)
    std::abort();
  qint64 pixels = 0;
  for (const QString& name : r.written) {
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..")) std::abort();
    const QString path = work + QLatin1Char('/') + name;
    if (name.endsWith(QLatin1String(".fsk"), Qt::CaseInsensitive)) {
      (void)kv::skin::readSkinFile(path);
      continue;
    }
    const qint64 stated = kv::skin::picturePixels(path);
    if (stated <= 0) continue;
    pixels += stated;
    const QImage image(path);  // as a window decodes it
    if (qint64(image.width()) * image.height() > stated) std::abort();
  }
  if (pixels > limits.maxPicturePixels) std::abort();
  return 0;
}
