// Feeds arbitrary bytes to the typed store's parser, then reads, writes and serialises.
#include "settings/StoreData.h"
#include "settings/StoreFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv::settings;
  StoreData store =
      StoreData::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  for (const QString& name : store.sectionNames()) {
    StoreSection* section = store.find(name);
    for (const QString& key : section->keys()) {
      if (const StoreEntry* e = section->firstSimple(key)) (void)format::unescape(e->value);
      section->remove(key, &key);
    }
    section->append(QStringLiteral("k@Simple@String@0"), QStringLiteral("%41"));
  }
  // What was written reads back with the same sections. (Values are not compared: a raw
  // carriage return at the end of a hand-made line is taken for a line end.)
  StoreData reparsed = StoreData::parse(store.serialize());
  if (reparsed.sectionNames() != store.sectionNames()) __builtin_trap();
  return 0;
}
