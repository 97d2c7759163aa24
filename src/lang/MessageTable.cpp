/*
 * Fills the entries from a pack's message lines and returns them with range checks.
 */
#include "lang/MessageTable.h"

namespace kv::lang {

void MessageTable::fill(const LanguagePack& pack) {
  for (int i = 0; i < kCount; ++i)
    texts_[static_cast<std::size_t>(i)] = pack.line(lines::Messages.line(i));
}

QString MessageTable::text(int entry) const {
  if (entry < 0 || entry >= kCount) return {};
  return texts_[static_cast<std::size_t>(entry)];
}

}  // namespace kv::lang
