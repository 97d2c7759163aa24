// The control-state refresh follows almost every command and graph event: its cost for a
// playing DVD into the window's kept result.
#include "status/ControlStateRules.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv::playback;
using namespace kv::status;

void BM_PlayScanDvd(benchmark::State& st) {
  PlayerState s;
  s.sourceKind = SourceKind::DvdDisc;
  s.playState = PlayState::Playing;
  s.hasVideo = true;
  s.inMainTitle = true;
  s.chapter = 3;
  s.audioCount = 2;
  ControlInputs in;
  in.graphActive = true;
  in.titleChapterCount = 12;
  ControlStates out;
  for (auto _ : st) {
    s.speedPermille = s.speedPermille == 1000 ? 1100 : 1000;
    computeControlStates(s, in, out);
    benchmark::DoNotOptimize(out.controls.data());
  }
}
BENCHMARK(BM_PlayScanDvd);

}  // namespace
