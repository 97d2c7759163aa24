// Frame transform, overlay blend and the colour controls against a plain memcpy of the same
// frame bytes.
//   kv_bench_effectfilter --benchmark_filter=. --benchmark_min_time=0.5
// Compare each Transform/Blend figure with the Memcpy figure of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/EffectFilter.h"
#include "pixel/ColourBalance.h"

namespace {

using kv::efl::EffectFilter;

std::vector<std::uint8_t> yuy2(int width, int height) {
  std::vector<std::uint8_t> f(static_cast<std::size_t>(width) * height * 2);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 7);
  return f;
}

EffectFilter* filterFor(int width, int height) {
  EffectFilter* f = EffectFilter::create();
  const kv::efl::PictureHeader h{width, height, 16, std::uint32_t(width * height * 2)};
  f->setOutputFormat(h, {});
  f->setInputFormat(h);
  f->completeInputConnect();
  return f;
}

// A filter whose overlay list holds one hidden 64x64 overlay (the filter copies the picture).
EffectFilter* filterWithHiddenOverlay(int width, int height) {
  EffectFilter* f = filterFor(width, height);
  std::vector<std::uint8_t> pic(64 * 64 * 4);
  kvefl::DeviceContext dc{pic.data(), 64, 64, 256};
  int id = 0;
  f->AddOverlay(&dc, 0, 0, 64, 64, 0, &id);
  return f;
}

void Memcpy(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::vector<std::uint8_t> in = yuy2(w, h), out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
}

// The whole per-frame work with no visible overlay (one hidden overlay in the list).
void TransformNoVisibleOverlay(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  EffectFilter* f = filterWithHiddenOverlay(w, h);
  std::vector<std::uint8_t> in = yuy2(w, h), out(in.size());
  std::int64_t t = 0;
  for (auto _ : state) {
    kv::efl::InputFrame frame{.data = in.data(),
                              .size = in.size(),
                              .writable = true,
                              .hasStartTime = true,
                              .startTime = t += 400000};
    benchmark::DoNotOptimize(f->transform(frame, out.data(), out.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
  f->Release();
}

// What a frame with nothing to change costs: the pass-through check and the hold, no copy.
void PassThroughNoVisibleOverlay(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  EffectFilter* f = filterWithHiddenOverlay(w, h);
  std::vector<std::uint8_t> in = yuy2(w, h);
  std::int64_t t = 0;
  for (auto _ : state) {
    kv::efl::InputFrame frame{
        .data = in.data(), .size = in.size(), .hasStartTime = true, .startTime = t += 400000};
    if (!f->passesUnchanged(0, in.size())) state.SkipWithError("the frame should pass unchanged");
    f->passThrough(frame);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
  f->Release();
}

// One full-frame overlay blended into the frame (the compositing step alone).
void BlendFullFrameOverlay(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  kv::efl::OverlayList list;
  list.setBytesPerPixel(2);
  kv::efl::OverlayItem* item = list.add(0, w, h);
  for (std::size_t i = 0; i < item->picture.bits.size(); ++i)
    item->picture.bits[i] = static_cast<std::uint8_t>(i * 13);
  item->visible = 1;
  std::vector<std::uint8_t> frame = yuy2(w, h);
  for (auto _ : state) {
    kv::efl::compositeOverlays(frame.data(), frame.size(), std::size_t(w) * 2, h, false, list);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(frame.size()));
}

// The transform with that overlay visible, for reference.
void TransformFullFrameOverlay(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  EffectFilter* f = filterFor(w, h);
  std::vector<std::uint8_t> pic(std::size_t(w) * h * 4, 0x40);
  kvefl::DeviceContext dc{pic.data(), w, h, w * 4};
  int id = 0;
  f->AddOverlay(&dc, 0, 0, w, h, 0, &id);
  f->SetOverlayAlpha(id, 100);
  f->SetOverlayVisible(id, 1);
  std::vector<std::uint8_t> in = yuy2(w, h), out(in.size());
  for (auto _ : state) {
    kv::efl::InputFrame frame{.data = in.data(), .size = in.size(), .writable = true};
    benchmark::DoNotOptimize(f->transform(frame, out.data(), out.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
  f->Release();
}

#define KV_FRAME_SIZES Args({720, 480})->Args({720, 576})->Args({1920, 1080})
// The colour controls of the "Bright" preset applied in place to a whole frame.
void ColourBalanceInPlace(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::vector<std::uint8_t> frame = yuy2(w, h);
  const kv::efl::ColourBalancePixels bright({0.35, 1.4, 1.29, 0});
  for (auto _ : state) {
    for (int y = 0; y < h; ++y) bright.applyToYuy2Row(frame.data() + std::size_t(y) * w * 2, w);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(frame.size()));
}

BENCHMARK(Memcpy)->KV_FRAME_SIZES;
BENCHMARK(ColourBalanceInPlace)->KV_FRAME_SIZES;
BENCHMARK(TransformNoVisibleOverlay)->KV_FRAME_SIZES;
BENCHMARK(PassThroughNoVisibleOverlay)->KV_FRAME_SIZES;
BENCHMARK(BlendFullFrameOverlay)->KV_FRAME_SIZES;
BENCHMARK(TransformFullFrameOverlay)->KV_FRAME_SIZES;

}  // namespace
