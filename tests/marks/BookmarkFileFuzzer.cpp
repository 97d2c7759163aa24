// Any bytes as a bookmark or resume file: refused with a reason or read, never a crash.
#include "marks/BookmarkFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto state = kv::marks::stateInCompoundFile(bytes);
  if (state && state->size() > 64 * 1024) __builtin_trap();
  return 0;
}
