// libFuzzer entry: any text (hand-edited shortcut files) must parse without a crash, and a
// text that parses must give a named key.
#include "input/KeyText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (const auto combo = kv::input::parseKeyText(text))
    if (combo->key == Qt::Key_unknown) std::abort();
  return 0;
}
