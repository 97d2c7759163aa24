// A playlist of 10,000 entries saved to and loaded from the playlist store file.
#include "lists/Playlists.h"
#include "settings/TypedStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void SaveAndLoad(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("PlayList.Fpl"));
  kv::lists::Playlist list{QStringLiteral("Big"), {}};
  for (int i = 0; i < state.range(0); ++i)
    list.paths << QStringLiteral("/home/user/Music/Album %1/Track %2.flac").arg(i / 12).arg(i);
  for (auto _ : state) {
    {
      kv::settings::TypedStore store(path);
      kv::lists::savePlaylists(store, {list});
      store.close();
    }
    kv::settings::TypedStore store(path);
    benchmark::DoNotOptimize(kv::lists::loadPlaylists(store));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(SaveAndLoad)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
