// A playlist of n entries (real files in album folders) loaded from the store, shown in the
// playlist page's tree (the page's model and view, expanded and painted) and saved back, the whole
// round; the issue asks for 10,000 entries in under 200 ms, growing linearly.
#include "lists/PlaylistLibrary.h"
#include "lists/widgets/PlaylistModel.h"
#include "settings/TypedStore.h"
#include "support/GuiTest.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

void LoadShowAndSave(benchmark::State& state) {
  kv::test::guiApp();
  QTemporaryDir folder;
  const QString storePath = folder.filePath(QStringLiteral("PlayList.Fpl"));
  kv::lists::Playlist list{QStringLiteral("Big"), {}};
  // Albums of 12 tracks, as a music folder holds them.
  for (int i = 0; i < state.range(0); ++i) {
    const QString album = folder.filePath(QStringLiteral("Album %1").arg(i / 12));
    if (i % 12 == 0) QDir().mkpath(album);
    const QString path = album + QStringLiteral("/Track %1.flac").arg(i);
    QFile(path).open(QIODevice::WriteOnly);
    list.paths << path;
  }
  {
    kv::settings::TypedStore store(storePath);
    kv::lists::savePlaylists(store, {list});
    store.close();
  }
  kv::lists::PlaylistLibrary library;
  kv::lists::PlaylistModel model(library);
  QTreeView view;
  view.setUniformRowHeights(true);
  view.setHeaderHidden(true);
  view.setModel(&model);
  view.resize(240, 600);
  view.show();
  for (auto _ : state) {
    kv::settings::TypedStore store(storePath);
    library.load(store);
    view.expand(model.index(0, 0));
    view.setCurrentIndex(model.index(int(state.range(0)) - 1, 0, model.index(0, 0)));
    benchmark::DoNotOptimize(view.viewport()->grab());
    library.appendToCurrent({});  // a change, so the save writes every entry
    library.save(store);
    store.close();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadShowAndSave)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
