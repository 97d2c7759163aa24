// libFuzzer target: the skin package reader on arbitrary bytes. Whatever the input, unpacking
// must neither crash nor write outside its folder.
#include "skin/ThemeArchive.h"

#include <QDir>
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
  for (const QString& name : r.written)
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..")) std::abort();
  return 0;
}
