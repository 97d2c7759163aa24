#pragma once
// The built-in packs as the build embeds them: zlib streams of the pack documents, in storage
// order (the order gives the language identifier). Defined in a generated source file.

#include <cstddef>

namespace kv::lang::detail {

struct CompressedPack {
  const unsigned char* bytes;
  std::size_t size;
  std::size_t documentSize;  // size of the document once inflated
};

extern const CompressedPack kCompressedPacks[];
extern const std::size_t kCompressedPackCount;

}  // namespace kv::lang::detail
