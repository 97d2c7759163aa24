// The display step runs at every main tick (about ten times a second) and looks the position
// up in the whole cue list; a feature film has 1500-2500 cues.
#include "subtitles/SubtitleCues.h"
#include "subtitles/SubtitleDisplay.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray filmFile(int cueCount) {
  QByteArray bytes;
  for (int i = 0; i < cueCount; ++i) {
    const int s = i * 3;
    bytes += QByteArray::number(i + 1) + '\n';
    bytes += QStringLiteral("%1:%2:%3,000 --> %4:%5:%6,500\n")
                 .arg(s / 3600, 2, 10, QLatin1Char('0'))
                 .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(s % 60, 2, 10, QLatin1Char('0'))
                 .arg((s + 2) / 3600, 2, 10, QLatin1Char('0'))
                 .arg((s + 2) / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg((s + 2) % 60, 2, 10, QLatin1Char('0'))
                 .toLatin1();
    bytes += "Some subtitle text of ordinary length\nand a second line\n\n";
  }
  return bytes;
}

void BM_ReadFilm(benchmark::State& state) {
  const QByteArray bytes = filmFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    kv::subtitles::SubtitleCues cues;
    cues.loadBytes(bytes);
    benchmark::DoNotOptimize(cues.count());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadFilm)->Arg(2000);

// One tick late in the film, where the lookup walks the most cues.
void BM_DisplayStep(benchmark::State& state) {
  kv::subtitles::SubtitleCues cues;
  cues.loadBytes(filmFile(static_cast<int>(state.range(0))));
  kv::subtitles::SubtitleDisplay display;
  display.setActive(true);
  int position = cues.count() * 3 - 10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(display.step(cues, position, true, false, 2));
    position ^= 1;  // alternate between a cue start and a gap, so each tick looks up
  }
}
BENCHMARK(BM_DisplayStep)->Arg(2000);

}  // namespace
