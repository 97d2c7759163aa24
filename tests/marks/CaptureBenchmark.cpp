// What a capture costs on a 1920 x 1080 picture, and what it costs the streaming thread.
//   CaptureIntoPanel: the effect filter's held frame taken, made a picture, its thumbnail and
//   the panel's pixmap (what the capture command does).
//   StreamingWhileCapturing: the time the streaming thread spends in the effect filter per
//   frame (sink pad to source pad), with captures taken on another thread as fast as they go;
//   its maximum is reported as a counter beside the run without captures.
// Run by hand, in a real X window as users do:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
//     build/tests/marks/kv_bench_marks_capture
#include "marks/FrameCapture.h"
#include "marks/widgets/Pictures.h"
#include "platform/Folders.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Pipeline {
  GstElement* pipeline = nullptr;
  GstElement* filter = nullptr;
  std::atomic<std::int64_t> enteredNs{0};
  std::atomic<std::int64_t> longestNs{0};
  std::atomic<std::int64_t> totalNs{0};
  std::atomic<int> frames{0};

  explicit Pipeline(bool sync) {
    const std::string description =
        "videotestsrc pattern=ball ! video/x-raw,format=YUY2,width=1920,height=1080,"
        "framerate=25/1 ! kveffectfilter name=f ! fakesink sync=" +
        std::string(sync ? "true" : "false");
    pipeline = gst_parse_launch(description.c_str(), nullptr);
    filter = gst_bin_get_by_name(GST_BIN(pipeline), "f");
    GstPad* in = gst_element_get_static_pad(filter, "sink");
    GstPad* out = gst_element_get_static_pad(filter, "src");
    gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_BUFFER, &Pipeline::entered, this, nullptr);
    gst_pad_add_probe(out, GST_PAD_PROBE_TYPE_BUFFER, &Pipeline::left, this, nullptr);
    gst_object_unref(in);
    gst_object_unref(out);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
  }
  ~Pipeline() {
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(filter);
    gst_object_unref(pipeline);
  }
  static std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
  }
  static GstPadProbeReturn entered(GstPad*, GstPadProbeInfo*, gpointer self) {
    static_cast<Pipeline*>(self)->enteredNs = now();
    return GST_PAD_PROBE_OK;
  }
  static GstPadProbeReturn left(GstPad*, GstPadProbeInfo*, gpointer self) {
    auto* p = static_cast<Pipeline*>(self);
    const std::int64_t spent = now() - p->enteredNs;
    p->totalNs += spent;
    ++p->frames;
    std::int64_t longest = p->longestNs;
    while (spent > longest && !p->longestNs.compare_exchange_weak(longest, spent)) {}
    return GST_PAD_PROBE_OK;
  }
};

void CaptureIntoPanel(benchmark::State& state) {
  Pipeline p(true);
  QLabel panel;
  panel.resize(kv::marks::kThumbnailSize);
  for (auto _ : state) {
    std::optional<kv::marks::CapturedFrame> frame = kv::marks::snapshotOf(p.filter);
    if (!frame) {
      state.SkipWithError("no frame");
      return;
    }
    const QImage thumbnail = kv::marks::thumbnailOf(
        kv::marks::pictureOf(std::make_shared<const kv::marks::CapturedFrame>(std::move(*frame))));
    panel.setPixmap(QPixmap::fromImage(thumbnail));
    benchmark::DoNotOptimize(thumbnail);
  }
}
BENCHMARK(CaptureIntoPanel)->Unit(benchmark::kMillisecond);

// Arg 0: no captures; 1: captures on another thread all the time.
void StreamingWhileCapturing(benchmark::State& state) {
  Pipeline p(false);
  std::atomic<bool> stop{false};
  std::atomic<int> captures{0};
  std::thread capturing;
  if (state.range(0) == 1)
    capturing = std::thread([&] {
      while (!stop)
        if (kv::marks::snapshotOf(p.filter)) ++captures;
    });
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stop = true;
  if (capturing.joinable()) capturing.join();
  state.counters["frames"] = double(p.frames);
  state.counters["captures"] = double(captures);
  state.counters["filter_mean_ms"] = p.frames ? double(p.totalNs) / p.frames / 1e6 : 0;
  state.counters["filter_max_ms"] = double(p.longestNs) / 1e6;
}
BENCHMARK(StreamingWhileCapturing)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("KORVANEDVD_ROOT", KV_STAGE_DIR);
  QApplication app(argc, argv);
  gst_init(nullptr, nullptr);
  gst_registry_scan_path(gst_registry_get(), kv::platform::codecFolder().toUtf8().constData());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
