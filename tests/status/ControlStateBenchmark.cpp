// The control-state refresh follows almost every command and graph event: its cost for a
// playing DVD into the window's kept result.
#include "status/ControlStateRules.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv::playback;
using namespace kv::status;

void BM_PlayScanDvd(benchmark::State& st) {
  PlayerState s;
  s.SourceKind = skDvdDisc;
  s.PlayState = psPlaying;
  s.HasVideo = true;
  s.InMainTitle = true;
  s.Chapter = 3;
  s.AudioCount = 2;
  ControlInputs in;
  in.graphActive = true;
  in.titleChapterCount = 12;
  ControlStates out;
  for (auto _ : st) {
    s.SpeedPermille = s.SpeedPermille == 1000 ? 1100 : 1000;
    computeControlStates(s, in, out);
    benchmark::DoNotOptimize(out.controls.data());
  }
}
BENCHMARK(BM_PlayScanDvd);

}  // namespace
