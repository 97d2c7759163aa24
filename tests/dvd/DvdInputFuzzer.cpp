// Fuzzes what a damaged disc or a damaged bookmark file hands the navigator: 2048-byte packs for
// the stream filter and blobs for the saved-state decoder.
#include "NavState.h"
#include "PackFilter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> pack(kv::dvd::kPackSize, 0xFF);
  std::memcpy(pack.data(), data + 1, std::min(size - 1, pack.size()));
  kv::dvd::filterPack(pack, {data[0] & 7, (data[0] >> 3) & 31});
  (void)kv::dvd::decodeNavState({data, size});
  return 0;
}
