// Cost of the subtitle text control: drawing a new two-line styled subtitle (once per cue), a
// cue of one line of N characters (only what can show is laid out: the cost stays flat), and a
// repaint with the text unchanged (every paint while video plays).
#include "subtitles/SubtitleDisplay.h"
#include "subtitles/widgets/SubtitleView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <QImage>
#include "support/GuiTest.h"

namespace {

using namespace kv::subtitles;

SubtitleStyle styled() {
  SubtitleStyle style;
  style.fontName = "DejaVu Sans";
  style.bold = true;
  style.gradient = true;
  style.gradientDirection = GradientDirection::CenterToLeftRight;
  style.gradientStart = 0x00FFFF;
  style.gradientEnd = 0x0040FF;
  return style;
}

// A 1280 x 720 video area with the subtitle area at its bottom, in a window (default preset,
// 15 points) or full screen (largest preset, 72 points).
struct Scene {
  QWidget video;
  SubtitleView view{&video};
  QImage screen{1280, 720, QImage::Format_ARGB32_Premultiplied};
  explicit Scene(bool fullScreen) {
    video.resize(1280, 720);
    view.place(subtitleAreaFor(1280, 720, fullScreen));
    view.applyStyle(styled());
    view.setPointSize(fullScreen ? presetFontSize(4, true)
                                 : presetFontSize(kDefaultFontSizePreset, false));
  }
};

void BM_DrawNewTwoLineSubtitle(benchmark::State& state) {
  kv::test::guiApp();
  Scene scene(state.range(0) != 0);
  const QString texts[] = {QStringLiteral("The first line of the cue\rand its second line\r "),
                           QStringLiteral("Another cue, also two lines\rwith different words\r ")};
  int i = 0;
  for (auto _ : state) {
    scene.view.setDisplayText(texts[i++ & 1]);
    benchmark::DoNotOptimize(scene.view.textPicture().constBits());
  }
}
BENCHMARK(BM_DrawNewTwoLineSubtitle)->ArgName("fullScreen")->Arg(0)->Arg(1);

void BM_DrawOneLongLine(benchmark::State& state) {
  kv::test::guiApp();
  Scene scene(false);
  QString line;
  while (line.size() < state.range(0)) line += QStringLiteral("endless words without a break ");
  line.truncate(state.range(0));
  const QString texts[] = {line + QStringLiteral("\r "),
                           QStringLiteral("x") + line + QStringLiteral("\r ")};
  int i = 0;
  for (auto _ : state) {
    scene.view.setDisplayText(texts[i++ & 1]);
    benchmark::DoNotOptimize(scene.view.textPicture().constBits());
  }
}
BENCHMARK(BM_DrawOneLongLine)
    ->ArgName("characters")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_RepaintUnchangedSubtitle(benchmark::State& state) {
  kv::test::guiApp();
  Scene scene(state.range(0) != 0);
  scene.view.setDisplayText(QStringLiteral("The first line of the cue\rand its second line\r "));
  scene.view.textPicture();
  for (auto _ : state) {
    scene.view.render(&scene.screen, scene.view.pos(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(scene.screen.constBits());
  }
}
BENCHMARK(BM_RepaintUnchangedSubtitle)->ArgName("fullScreen")->Arg(0)->Arg(1);

}  // namespace
