// Any bytes as a bookmark or resume file: refused with a reason or read, never a crash.
// libgsf itself leaks a little on some damaged files, so run it with its suppression:
//   ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=tests/marks/lsan-libgsf.supp \
//     kv_fuzz_marks_bookmark_file CORPUS
#include "marks/BookmarkFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto state = kv::marks::stateInCompoundFile(bytes);
  if (state && state->size() > 64 * 1024) __builtin_trap();
  return 0;
}
