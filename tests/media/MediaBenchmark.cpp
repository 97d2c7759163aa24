// Start-up registration cost (it runs on the UI thread before the window shows), and the
// per-file classification the folder and playlist code runs over long lists.
#include "media/CodecRegistry.h"
#include "media/DriveTable.h"
#include "media/MediaClass.h"
#include "media/SystemDriveAccess.h"
#include "platform/Folders.h"

#include <benchmark/benchmark.h>

#include <gst/gst.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The first registration of the process: the codec folder's plugins are loaded into the
// registry (from the registry cache when it knows them). Runs once, before the others.
void BM_RegCodeFirstStart(benchmark::State& state) {
  gst_init(nullptr, nullptr);
  kv::media::CodecRegistry registry(kv::platform::codecFolder());
  for (auto _ : state) registry.registerCodecs();
  registry.unregisterCodecs();
}
BENCHMARK(BM_RegCodeFirstStart)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_RegCodeStartAndExit(benchmark::State& state) {
  gst_init(nullptr, nullptr);
  kv::media::CodecRegistry registry(kv::platform::codecFolder());
  for (auto _ : state) {
    registry.registerCodecs();
    registry.unregisterCodecs();
  }
}
BENCHMARK(BM_RegCodeStartAndExit)->Unit(benchmark::kMicrosecond);

void BM_MediaAnalyzeAndGroup(benchmark::State& state) {
  const QString paths[] = {QStringLiteral("/home/u/Videos/Holiday 2019/clip0001.MKV"),
                           QStringLiteral("/home/u/Music/album/01 - song.flac"),
                           QStringLiteral("/home/u/Downloads/archive.tar.gz"),
                           QStringLiteral("/media/u/VCD/MPEGAV/AVSEQ01.DAT")};
  for (auto _ : state)
    for (const QString& p : paths)
      benchmark::DoNotOptimize(kv::media::mediaGroupOf(kv::media::mediaClassOf(p)));
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_MediaAnalyzeAndGroup);

// A source scan over folder-backed drives (the system drives of this machine included).
void BM_SourceScan(benchmark::State& state) {
  QTemporaryDir dir;
  QList<kv::media::DriveDevice> drives;
  for (int i = 0; i < 4; ++i) {
    const QString root = dir.path() + QStringLiteral("/d%1").arg(i);
    QDir().mkpath(root + QStringLiteral("/VIDEO_TS"));
    QFile f(root + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO"));
    f.open(QIODevice::WriteOnly);
    drives << kv::media::DriveDevice{QStringLiteral("d%1").arg(i), root, true};
  }
  kv::media::SystemDriveAccess access({true, drives});
  kv::media::OpticalDriveTable table;
  for (auto _ : state) benchmark::DoNotOptimize(table.scan(access));
}
BENCHMARK(BM_SourceScan)->Unit(benchmark::kMicrosecond);

}  // namespace
