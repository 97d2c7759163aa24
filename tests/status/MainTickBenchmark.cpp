// The main tick runs ten times a second for the whole run: its cost with a graph position to
// read and the displays to refill.
#include "status/MainTick.h"
#include "status/TimeText.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv::playback;
using namespace kv::status;

void BM_MainTickMediaFile(benchmark::State& st) {
  PlayerState s;
  s.sourceKind = SourceKind::MediaFile;
  s.playState = PlayState::Playing;
  s.mediaExt = QStringLiteral(".MP4");
  StatusDisplays out;
  double position = 0;
  MainTickInput in;
  in.graphActive = true;
  in.polledDurationSeconds = 7200;
  in.graphPositionSeconds = [&] { return std::optional<double>(position); };
  for (auto _ : st) {
    position += 0.1;
    if (position > 7000) position = 0;
    runMainTick(s, s, in, out);
    benchmark::DoNotOptimize(out.positionText.size());
  }
}
BENCHMARK(BM_MainTickMediaFile);

void BM_HmsText(benchmark::State& st) {
  std::int64_t seconds = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(hmsText(seconds++ % 90000));
  }
}
BENCHMARK(BM_HmsText);

}  // namespace
