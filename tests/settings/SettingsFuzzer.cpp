// Feeds arbitrary bytes to the typed store's parser, then reads every key (chunks too), rewrites
// and deletes, and serialises. Run with -rss_limit_mb / -malloc_limit_mb (docs/PERFORMANCE.md):
// a read that is quadratic in the chunk count, or a copy per chunk, shows as a timeout or an
// allocation over the limit.
#include "settings/StoreData.h"
#include "settings/StoreFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv::settings;
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  StoreData store = StoreData::parse(input);
  // Writing what was read and reading it again changes nothing more.
  const QByteArray first = store.serialize();
  if (StoreData::parse(first).serialize() != first) __builtin_trap();

  for (const QString& name : store.sectionNames()) {
    StoreSection* section = store.find(name);
    for (const QString& key : section->keys()) {
      if (const StoreEntry* e = section->firstSimple(key)) {
        QByteArray text;
        for (int chunk = 0; chunk < 1 << 20; ++chunk) {
          const StoreEntry* c = section->findName(format::entryName(key, e->type, chunk));
          if (!c) break;
          text += c->value();
        }
        (void)format::unescapeBytes(text);
      }
      section->remove(key, &key);
    }
    section->append(QStringLiteral("k@Simple@String@0"), "%41");
  }
  // What was written reads back with the same sections, and writing it again changes nothing.
  const QByteArray written = store.serialize();
  StoreData reparsed = StoreData::parse(written);
  if (reparsed.sectionNames() != store.sectionNames()) __builtin_trap();
  if (reparsed.serialize() != written) __builtin_trap();
  return 0;
}
