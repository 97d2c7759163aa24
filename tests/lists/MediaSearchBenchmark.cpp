// The media search against find(1) on the same tree in the same run: 100,000 files in 5,000
// folders, the shipped search types, a minimum of 100 KB. The tree is made once (sparse files)
// and kept in $TMPDIR for later runs. The counter "vs_find" is our time over find's; the issue
// of the media search asks for at most 1.5.
#include "lists/FolderSearch.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QStringList kMasks = {"*.avi",  "*.mp4", "*.mkv", "*.mpg",  "*.mpeg", "*.vob", "*.wmv",
                            "*.rmvb", "*.ts",  "*.mov", "*.webm", "*.m4v",  "*.flv", "*.ogm"};
constexpr qint64 kMinimum = 100'000;

QString treeRoot() {
  const QString root = QDir::tempPath() + QStringLiteral("/kv-bench-search-tree");
  const QString done = root + QStringLiteral("/.complete");
  if (QFile::exists(done)) return root;
  QDir(root).removeRecursively();
  const char* kinds[] = {".avi", ".mkv", ".mp3", ".txt", ".jpg", ".MP4", ".nfo", ".ts"};
  int n = 0;
  for (int top = 0; top < 50; ++top)
    for (int sub = 0; sub < 100; ++sub) {
      const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(top).arg(sub);
      QDir().mkpath(folder);
      for (int f = 0; f < 20; ++f, ++n) {
        QFile file(
            QStringLiteral("%1/file%2%3").arg(folder).arg(f).arg(QLatin1String(kinds[n % 8])));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.resize((n / 8) % 2 ? 200'000 : 50'000);
      }
    }
  QFile(done).open(QIODevice::WriteOnly);
  return root;
}

// find ROOT -type f ( -iname M1 -o ... ) -size +99999c, its output thrown away.
double findSeconds(const QString& root) {
  std::vector<std::string> args{"find", QFile::encodeName(root).toStdString(), "-type", "f", "("};
  for (int i = 0; i < kMasks.size(); ++i) {
    if (i > 0) args.push_back("-o");
    args.push_back("-iname");
    args.push_back(kMasks[i].toStdString());
  }
  for (const char* a : {")", "-size", "+99999c"}) args.push_back(a);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return timer.nsecsElapsed() / 1e9;
}

void SearchVersusFind(benchmark::State& state) {
  const QString root = treeRoot();
  if (root.isEmpty()) return state.SkipWithError("the tree could not be made");
  double ours = 0, theirs = 0;
  qsizetype found = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const kv::lists::FolderSearchResult result =
        kv::lists::searchFolder({{root}, kMasks, kMinimum});
    const double seconds = timer.nsecsElapsed() / 1e9;
    state.SetIterationTime(seconds);
    ours += seconds;
    found = result.files.size();
    theirs += findSeconds(root);
  }
  state.counters["found"] = double(found);
  state.counters["find_ms"] = theirs * 1000 / double(state.iterations());
  state.counters["vs_find"] = ours / theirs;
}
BENCHMARK(SearchVersusFind)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
