// libFuzzer target: any bytes through the pack reader and the line accessors.
#include "lang/LanguagePack.h"
#include "lang/MessageTable.h"
#include "lang/RtfReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const kv::lang::RtfParagraphs read = kv::lang::readRtfParagraphs(bytes);
  if (!read.ok()) return 0;
  const kv::lang::LanguagePack pack(read.paragraphs);
  (void)pack.fontPointSize();
  (void)pack.isComplete();
  kv::lang::MessageTable table;
  table.fill(pack);
  (void)pack.lines(kv::lang::lines::ReverbEnvironments);
  return 0;
}
