// Matching a folder listing against the "All Supportted Media Files" masks.

#include "media/open/FileFilters.h"

#include <benchmark/benchmark.h>

namespace {

// Times `MaskMatcher` over a thousand synthetic names, built by cycling through eight extensions
// of mixed case, against the masks of the first media filter entry. The names and the matcher are
// made once outside the timed loop, so only matching is measured. `DoNotOptimize` keeps the match
// count alive, and the items processed are the iterations times the thousand names.
QStringList listing() {
  static const char* extensions[] = {"avi", "MKV", "txt", "srt", "flac", "jpg", "vob", "dvr-ms"};
  QStringList names;
  for (int i = 0; i < 1000; ++i)
    names.append(QStringLiteral("file %1.%2").arg(i).arg(QLatin1String(extensions[i % 8])));
  return names;
}

void BM_MatchListingAgainstAllMedia(benchmark::State& state) {
  const QStringList names = listing();
  const kv::open::MaskMatcher matcher(
      kv::open::parseFilterEntry(kv::open::mediaFilterEntries().first()).masks);
  for (auto _ : state) {
    int shown = 0;
    for (const QString& name : names) shown += matcher.matches(name);
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_MatchListingAgainstAllMedia);

}  // namespace
