// What a skin switch costs: unpacking a shipped package, loading the windows' skin files (part of
// every start) and drawing the control panel.
#include "platform/Folders.h"
#include "skin/ThemeArchive.h"
#include "skin/widgets/SkinWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QString shippedPackage() {
  return kv::platform::joinPath(kv::platform::shippedDataFolder(),
                                QStringLiteral("Skins/标准界面.Theme"));
}

void BM_UnpackShippedSkin(benchmark::State& state) {
  QTemporaryDir dir;
  for (auto _ : state) {
    const auto r = kv::skin::unpackTheme(shippedPackage(), dir.path());
    if (!r.ok()) state.SkipWithError("cannot unpack the shipped skin");
  }
}
BENCHMARK(BM_UnpackShippedSkin)->Unit(benchmark::kMillisecond);

// Loading the main window's (0) or the control panel's (1) skin file into a fresh surface, as the
// start does: reading the file, its pictures and what the first paint needs.
void BM_LoadSkinFile(benchmark::State& state) {
  QTemporaryDir dir;
  kv::skin::unpackTheme(shippedPackage(), dir.path());
  const QString file = dir.path() + (state.range(0) == 0 ? QStringLiteral("/DisplayMain.fsk")
                                                         : QStringLiteral("/playmain.fsk"));
  for (auto _ : state) {
    kv::skin::SkinWindow window;
    if (const kv::Result<> loaded = window.loadSkin(file); !loaded)
      state.SkipWithError(qPrintable(loaded.error()));
    QImage target(window.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&target);
    window.surface().render(p);
  }
}
BENCHMARK(BM_LoadSkinFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaintControlPanel(benchmark::State& state) {
  QTemporaryDir dir;
  kv::skin::unpackTheme(shippedPackage(), dir.path());
  kv::skin::SkinWindow panel;
  if (!panel.loadSkin(dir.path() + QStringLiteral("/playmain.fsk"))) {
    state.SkipWithError("cannot load the control panel skin");
    return;
  }
  panel.surface().setLayout(int(state.range(0)));
  QImage target(panel.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    panel.surface().render(p);
  }
}
BENCHMARK(BM_PaintControlPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
