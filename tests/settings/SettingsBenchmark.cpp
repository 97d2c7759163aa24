// Load, read every key of, and write a playlist store of N entries (the largest store the
// player keeps), and one value of N chunks. Cost must grow linearly with N.
#include "platform/Folders.h"
#include "settings/TypedStore.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QByteArray playlistText(int entries) {
  QByteArray text = "[PLAYLIST-1]\n";
  for (int i = 0; i < entries; ++i)
    text += QByteArray::number(i) + "@Simple@String@0=/home/user/Music/Album " +
            QByteArray::number(i / 12) + "/Track " + QByteArray::number(i) + " %22live%22.flac\n";
  return text;
}

void LoadReadWritePlaylistStore(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()).constData(), 1);
  const int entries = static_cast<int>(state.range(0));
  const QString path = kv::platform::configFolder() + "/PlayList.Fpl";
  QDir().mkpath(kv::platform::configFolder());
  const QByteArray text = playlistText(entries);
  const QString section = QStringLiteral("PLAYLIST-1");
  for (auto _ : state) {
    state.PauseTiming();
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    f.close();
    state.ResumeTiming();

    kv::settings::TypedStore store(path);
    qsizetype total = 0;
    for (int i = 0; i < entries; ++i)
      total += store.readString(section, QString::number(i), {}).size();
    store.writeString(section, QStringLiteral("0"), QStringLiteral("changed"));
    if (!store.close()) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(entries);
  state.SetItemsProcessed(state.iterations() * entries);
}

}  // namespace

BENCHMARK(LoadReadWritePlaylistStore)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

namespace {

// One value of N chunks (the program's own 450-character chunking of a long value), read and
// rewritten: each chunk is one lookup, so the cost grows linearly with N.
void ReadRewriteChunkedValue(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()).constData(), 1);
  const int chunks = static_cast<int>(state.range(0));
  const QString path = kv::platform::configFolder() + "/KorvaneDVD-cn.ini";
  QDir().mkpath(kv::platform::configFolder());
  QByteArray text = "[Appearance]\n";
  const QByteArray piece(450, 'v');
  for (int i = 0; i < chunks; ++i)
    text += "SkinName@Simple@String@" + QByteArray::number(i) + "=" + piece + "\n";
  for (auto _ : state) {
    state.PauseTiming();
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    f.close();
    state.ResumeTiming();

    kv::settings::TypedStore store(path);
    const QString value =
        store.readString(QStringLiteral("Appearance"), QStringLiteral("SkinName"), {});
    if (value.size() != qsizetype(chunks) * piece.size()) state.SkipWithError("wrong value");
    store.writeString(QStringLiteral("Appearance"), QStringLiteral("SkinName"), value + 'w');
    if (!store.close()) state.SkipWithError("write failed");
  }
  state.SetComplexityN(chunks);
  state.SetItemsProcessed(state.iterations() * chunks);
}

}  // namespace

BENCHMARK(ReadRewriteChunkedValue)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
