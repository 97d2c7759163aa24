// One picture of the visualisation, analysis and painting, at the video area's sizes: the issue
// asks for under 2 ms, so 25 pictures a second cost under 5 % of a core.
#include "support/GuiTest.h"
#include "visual/VisualAnalysis.h"
#include "visual/widgets/VisualPainter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace kv::visual;

// Builds interleaved samples, frames times channels long, from three sines; the middle one's phase
// shifts by channel so the two channels differ, and the amplitudes sum to at most 0.7.
std::vector<float> music(int frames, int channels) {
  std::vector<float> s(std::size_t(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[std::size_t(i * channels + c)] =
          float(0.4 * std::sin(i * 0.05) + 0.2 * std::sin(i * 0.31 + c) + 0.1 * std::sin(i * 1.7));
  return s;
}

void Picture(benchmark::State& state) {
  kv::test::guiApp();
  // Kind 1 picks the waveform; any other value, here 3, the spectrum.
  const bool waveform = state.range(0) == 1;
  const QSize window(int(state.range(1)), int(state.range(2)));
  const std::vector<float> block = music(1920, 2);  // 40 ms at 48 kHz
  const QString title = QStringLiteral("Some Artist - A Long Song Title.mp3");
  Waveform w;
  w.maxY = window.height();
  Spectrum s;
  // Two thirds of the window's height: for 288 that is 288 - 96 = 192.
  s.maxY = window.height() - window.height() / 3;
  // The scene and image outlive the loop, so held levels, the title's drift and the image buffer
  // carry from one picture to the next.
  VisualScene scene;
  QImage image;
  for (auto _ : state) {
    const std::vector<float> mono = mixChannels(block, 2);
    VisualPicture picture;
    if (waveform) {
      // One level per window column.
      w.numSamples = window.width();
      picture = scene.waveform(w.analyse(mono), window, window.width(), titleSize(title, 20));
    } else {
      picture = scene.spectrum(s.analyse(mono), window, window.width(), titleSize(title, 12));
    }
    paintVisual(picture, title, image);
    // Keeps the painted pixels from being optimised away.
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(Picture)
    ->ArgNames({"kind", "w", "h"})
    ->Args({1, 384, 288})
    ->Args({3, 384, 288})
    ->Args({1, 1280, 720})
    ->Args({3, 1280, 720})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
