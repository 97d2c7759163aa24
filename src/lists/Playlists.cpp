#include "lists/Playlists.h"

#include "settings/TypedStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace kv::lists {

namespace {
const QString kList = QStringLiteral("LIST");
QString sectionOf(int n) { return QStringLiteral("PLAYLIST-%1").arg(n); }
// A playlist store from elsewhere may claim any count; this many is far beyond any real one.
constexpr int kMostPlaylists = 100000;
constexpr int kMostEntries = 1000000;
}  // namespace

std::vector<Playlist> loadPlaylists(settings::TypedStore& store) {
  std::vector<Playlist> playlists;
  const int count =
      std::clamp(store.readInteger(kList, QStringLiteral("COUNT"), 0), 0, kMostPlaylists);
  for (int n = 1; n <= count; ++n) {
    const QString section = sectionOf(n);
    Playlist p;
    p.name = store.readString(section, QStringLiteral("PLAY_NAME"), QString());
    const int sum =
        std::clamp(store.readInteger(section, QStringLiteral("PLAY_SUM"), 0), 0, kMostEntries);
    for (int i = 1; i <= sum; ++i) {
      const QString path =
          store.readString(section, QStringLiteral("PLAYFILE%1").arg(i), QString());
      if (path.isEmpty()) break;  // a count beyond the entries there are
      p.paths << path;
    }
    playlists.push_back(std::move(p));
  }
  return playlists;
}

void savePlaylists(settings::TypedStore& store, const std::vector<Playlist>& playlists) {
  for (const QString& section : store.sections())
    if (section.startsWith(QStringLiteral("PLAYLIST-"))) store.eraseSection(section);
  store.writeInteger(kList, QStringLiteral("COUNT"), int(playlists.size()));
  for (std::size_t n = 0; n < playlists.size(); ++n) {
    const QString section = sectionOf(int(n) + 1);
    const Playlist& p = playlists[n];
    store.writeString(section, QStringLiteral("PLAY_NAME"), p.name);
    store.writeInteger(section, QStringLiteral("PLAY_SUM"), int(p.paths.size()));
    for (int i = 0; i < p.paths.size(); ++i)
      store.writeString(section, QStringLiteral("PLAYFILE%1").arg(i + 1), p.paths[i]);
  }
}

QStringList readM3u(const QByteArray& text, const QString& folder) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString decoded = utf8.decode(text);
  if (utf8.hasError()) decoded = QString::fromLatin1(text);
  if (decoded.startsWith(QChar(0xFEFF))) decoded.remove(0, 1);
  QStringList paths;
  const QDir base(folder);
  for (QString line : decoded.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QStringLiteral("file://"))) {
      const QString local = QUrl(line).toLocalFile();
      if (!local.isEmpty()) paths << QDir::cleanPath(local);
      continue;
    }
    // Windows lists write their folders with backslashes.
    line.replace(QLatin1Char('\\'), QLatin1Char('/'));
    paths << QDir::cleanPath(QDir::isAbsolutePath(line) ? line : base.filePath(line));
  }
  return paths;
}

QByteArray writeM3u(const QStringList& paths, const QString& folder) {
  const QDir base(folder);
  const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
  QByteArray out = "#EXTM3U\n";
  for (const QString& path : paths) {
    const QString clean = QDir::cleanPath(path);
    out += (clean.startsWith(prefix) ? base.relativeFilePath(clean) : clean).toUtf8() + '\n';
  }
  return out;
}

Result<QStringList> importM3u(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failure(file.errorString());
  constexpr qint64 kLargest = 64 * 1024 * 1024;
  if (file.size() > kLargest) return failure(QStringLiteral("the list is too large"));
  return readM3u(file.readAll(), QFileInfo(path).absolutePath());
}

Result<> exportM3u(const QString& path, const QStringList& paths) {
  QSaveFile file(path);
  const QByteArray text = writeM3u(paths, QFileInfo(path).absolutePath());
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    return failure(file.errorString());
  return success();
}

}  // namespace kv::lists
