// Applying the keys parses all 89 key texts twice; the key field names every key press.
#include "input/ActionTable.h"
#include "input/KeyText.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

void BM_ParseAllDefaults(benchmark::State& state) {
  QStringList texts;
  for (const auto& a : kv::input::actionTable())
    texts.append(QString::fromLatin1(a.defaultKey.data(), qsizetype(a.defaultKey.size())));
  for (auto _ : state)
    for (const QString& t : texts) benchmark::DoNotOptimize(kv::input::parseKeyText(t));
}
BENCHMARK(BM_ParseAllDefaults);

void BM_CaptureKeyText(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        kv::input::captureKeyText(Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier));
}
BENCHMARK(BM_CaptureKeyText);

}  // namespace
