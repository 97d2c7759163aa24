// Loading a pack: inflating the built-in document and reading its 440 lines, as a language
// switch does.
#include "lang/PackCatalog.h"
#include "lang/RtfReader.h"

#include <benchmark/benchmark.h>

namespace {

void BM_InflateBuiltInPack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kv::lang::builtInPackDocument(0));
}
BENCHMARK(BM_InflateBuiltInPack);

void BM_ReadPackDocument(benchmark::State& state) {
  const QByteArray document = kv::lang::builtInPackDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kv::lang::readRtfParagraphs(document));
  state.SetBytesProcessed(state.iterations() * document.size());
}
BENCHMARK(BM_ReadPackDocument)->Arg(0)->Arg(1);

void BM_LoadBuiltInPack(benchmark::State& state) {
  const kv::lang::PackCatalog catalog;
  for (auto _ : state) benchmark::DoNotOptimize(catalog.load(1));
}
BENCHMARK(BM_LoadBuiltInPack);

}  // namespace
