#include "media/DiscLayout.h"

#include <QDir>
#include <QFileInfo>

namespace kv::media {

namespace {

struct DiscMarker {
  DiscType type;
  const char* path;
};

// Tested in this order; a later (higher) type overrides an earlier one.
constexpr DiscMarker kMarkers[] = {
    {DiscType::DvdMovie, "VIDEO_TS/VIDEO_TS.IFO"},
    {DiscType::SuperVideoCd, "SVCD/INFO.SVD"},
    {DiscType::VideoCd, "VCD/INFO.VCD"},
};

struct TrackRule {
  SourceKind kind;
  const char* suffix;
  // Where the disc's tracks are, besides SEGMENT: a Super Video CD keeps them in MPEG2 (IEC
  // 62107), where the Windows player looked in MPEGAV only and found none on a real disc.
  const char* trackFolders[2];
};

constexpr TrackRule kTrackRules[] = {
    {SourceKind::VideoCd, ".DAT", {"MPEGAV", nullptr}},
    {SourceKind::SuperVideoCd, ".MPG", {"MPEGAV", "MPEG2"}},
};

// A disc's folder tree is shallow; the limit only guards against odd folder-backed trees.
constexpr int kMaxSearchDepth = 16;

QString findEntryNoCase(const QString& folder, const QString& name) {
  const QString exact = folder + QLatin1Char('/') + name;
  if (QFileInfo::exists(exact)) return exact;
  const QStringList entries = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + entry;
  return {};
}

struct Matches {
  QStringList files;
  qint64 totalBytes = 0;
};

void searchTracks(const QString& folder, const QString& suffix, qint64 minBytes, int depth,
                  Matches& out) {
  QDir dir(folder);
  const QFileInfoList files =
      dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) {
    if (!file.fileName().endsWith(suffix, Qt::CaseInsensitive)) continue;
    if (file.size() < minBytes) continue;
    out.files << file.absoluteFilePath();
    out.totalBytes += file.size();
  }
  if (depth >= kMaxSearchDepth) return;
  // Symbolic links to folders are not followed: a folder-backed tree could loop.
  const QFileInfoList subfolders = dir.entryInfoList(
      QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden | QDir::System,
      QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subfolders)
    searchTracks(sub.absoluteFilePath(), suffix, minBytes, depth + 1, out);
}

Matches tracksUnder(const QString& mountPoint, const char* folderName, const QString& suffix,
                    qint64 minBytes) {
  Matches matches;
  const QString folder = findPathNoCase(mountPoint, QLatin1String(folderName));
  if (!folder.isEmpty() && QFileInfo(folder).isDir())
    searchTracks(folder, suffix, minBytes, 0, matches);
  return matches;
}

}  // namespace

QString findPathNoCase(const QString& root, const QString& relative) {
  if (root.isEmpty()) return {};
  QString current = QDir::cleanPath(root);
  const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    current = findEntryNoCase(current, part);
    if (current.isEmpty()) return {};
  }
  return current;
}

DiscType detectDiscType(const QString& mountPoint, int audioTracks) {
  if (audioTracks > 0) return DiscType::AudioCd;
  DiscType type = DiscType::None;
  if (mountPoint.isEmpty()) return type;
  for (const auto& marker : kMarkers) {
    const QString found = findPathNoCase(mountPoint, QLatin1String(marker.path));
    // Names only: a damaged disc with the right names is classified by its names.
    if (!found.isEmpty() && QFileInfo(found).isFile()) type = marker.type;
  }
  return type;
}

QStringList videoCdTrackFiles(const QString& mountPoint, SourceKind kind) {
  const TrackRule* rule = nullptr;
  for (const auto& r : kTrackRules)
    if (r.kind == kind) rule = &r;
  if (!rule || mountPoint.isEmpty()) return {};
  const QString suffix = QLatin1String(rule->suffix);
  auto trackSide = [&](qint64 minBytes) {
    Matches all;
    for (const char* folder : rule->trackFolders) {
      if (!folder) continue;
      const Matches found = tracksUnder(mountPoint, folder, suffix, minBytes);
      all.files << found.files;
      all.totalBytes += found.totalBytes;
    }
    return all;
  };
  Matches mpegav = trackSide(kMinTrackFileBytes);
  Matches segment = tracksUnder(mountPoint, "SEGMENT", suffix, kMinTrackFileBytes);
  if (mpegav.files.isEmpty() && segment.files.isEmpty()) {
    // A disc of short clips only (no track reaches the size): its tracks are all it has.
    mpegav = trackSide(0);
    segment = tracksUnder(mountPoint, "SEGMENT", suffix, 0);
  }
  return segment.totalBytes < mpegav.totalBytes ? mpegav.files : segment.files;
}

}  // namespace kv::media
