#pragma once
// Helpers shared by the language tests: pack sources and documents made by the real writer.

#include "lang/RtfWriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace kv::lang::test {

inline std::string readSourceFile(const char* name) {
  QFile file(QStringLiteral(KV_LANG_PACK_SOURCES "/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// The UTF-8 lines of a pack source in src/lang/packs.
inline std::vector<std::string> sourceLines(const char* name) {
  return parseLineSource(readSourceFile(name)).lines;
}

inline QByteArray documentOf(const std::vector<std::string>& lines, int codePage = 936) {
  const RtfWriteResult written = writeRtfDocument(lines, codePage);
  return QByteArray(written.document.data(), static_cast<qsizetype>(written.document.size()));
}

}  // namespace kv::lang::test
