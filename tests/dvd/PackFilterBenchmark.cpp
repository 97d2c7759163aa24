// Stream selection runs on every 2048-byte pack the disc delivers (about 600 per second at
// full DVD rate); this measures its cost per pack.
#include "PackFilter.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_FilterPack(benchmark::State& state) {
  std::vector<std::uint8_t> d = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8};
  const std::size_t len = kv::dvd::kPackSize - d.size() - 6;
  d.insert(d.end(), {0, 0, 1, 0xBD, std::uint8_t(len >> 8), std::uint8_t(len & 0xFF), 0x81, 0x80, 5,
                     0x21, 0, 1, 0, 1, 0x81});
  d.resize(kv::dvd::kPackSize, 0);
  for (auto _ : state) {
    d[14 + 9 + 5] = 0x81;
    d[14 + 3] = 0xBD;
    benchmark::DoNotOptimize(kv::dvd::filterPack(d, {1, 0}));
  }
  state.SetBytesProcessed(state.iterations() * kv::dvd::kPackSize);
}
BENCHMARK(BM_FilterPack);
