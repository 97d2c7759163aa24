#include "media/DiscImage.h"

#include "platform/LocalBytes.h"
#include "platform/LocalFiles.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <dvdread/dvd_reader.h>

#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcCdio, "kv.media.cdio")

namespace kv::media {

namespace {

// libcdio's default log handler ends the process on an error message, which a damaged cue
// sheet produces; route its messages to our log instead.
void logCdioMessage(cdio_log_level_t level, const char* message) {
  if (level >= CDIO_LOG_WARN)
    qCInfo(lcCdio) << message;
  else
    qCDebug(lcCdio) << message;
}

void installCdioLogHandler() {
  static std::once_flag once;
  std::call_once(once, [] { cdio_log_set_handler(logCdioMessage); });
}

struct CdioCloser {
  void operator()(CdIo_t* p) const { cdio_destroy(p); }
};
struct IsoCloser {
  void operator()(iso9660_t* p) const { iso9660_close(p); }
};
struct StatFree {
  void operator()(iso9660_stat_t* p) const { iso9660_stat_free(p); }
};
using Stat = std::unique_ptr<iso9660_stat_t, StatFree>;
struct DvdCloser {
  void operator()(dvd_reader_t* p) const { DVDClose(p); }
};
struct DvdFileCloser {
  void operator()(dvd_file_t* p) const { DVDCloseFile(p); }
};

// The markers of a disc's file system, as on a mounted disc (DiscLayout.cpp); the later one
// wins. libiso9660's "translate" lookups compare with the names as Linux shows them (lower
// case, without the ";1" version).
struct ImageMarker {
  DiscType type;
  const char* path;
};
constexpr ImageMarker kMarkers[] = {
    {DiscType::DvdMovie, "/video_ts/video_ts.ifo"},
    {DiscType::SuperVideoCd, "/svcd/info.svd"},
    {DiscType::VideoCd, "/vcd/info.vcd"},
};

QString trimmedLatin1(const char* text) { return QString::fromLatin1(text).trimmed(); }

DiscImageInfo readCue(const QString& cuePath) {
  DiscImageInfo info;
  std::unique_ptr<CdIo_t, CdioCloser> cd(
      cdio_open_cue(platform::toLocalBytes(cuePath).constData()));
  if (!cd) return info;
  const track_t first = cdio_get_first_track_num(cd.get());
  const track_t count = cdio_get_num_tracks(cd.get());
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) return info;
  info.readable = true;
  for (int t = first; t < first + count; ++t)
    if (cdio_get_track_format(cd.get(), track_t(t)) == TRACK_FORMAT_AUDIO) ++info.audioTracks;
  if (const cdtext_t* text = cdio_get_cdtext(cd.get())) {
    if (const char* title = cdtext_get_const(text, CDTEXT_FIELD_TITLE, 0))
      info.label = QString::fromUtf8(title).trimmed();
  }
  if (info.audioTracks > 0) {
    info.type = DiscType::AudioCd;
    return info;
  }
  // A data disc: a Video CD's file system is on its first track, its MPEG tracks follow.
  for (const ImageMarker& marker : kMarkers) {
    if (marker.type == DiscType::DvdMovie) continue;
    if (Stat(iso9660_fs_stat_translate(cd.get(), marker.path))) info.type = marker.type;
  }
  if (info.type == DiscType::None) return info;
  for (int t = first + 1; t < first + count; ++t)
    if (cdio_get_track_format(cd.get(), track_t(t)) != TRACK_FORMAT_AUDIO) info.videoTracks << t;
  if (info.label.isEmpty()) {
    iso9660_pvd_t pvd;
    if (iso9660_fs_read_pvd(cd.get(), &pvd)) {
      char* volume = iso9660_get_volume_id(&pvd);
      if (volume) info.label = trimmedLatin1(volume);
      free(volume);
    }
  }
  return info;
}

void logDvdReadMessage(void*, dvd_logger_level_t level, const char* format, va_list args) {
  if (level > DVD_LOGGER_LEVEL_WARN) return;
  qCDebug(lcCdio, "dvdread: %s", qPrintable(QString::vasprintf(format, args)));
}

// A DVD image with a UDF file system only (no ISO 9660 tree beside it, as some authoring tools
// write): libdvdread reads its UDF tree, as libdvdnav does when it plays it.
DiscImageInfo readUdfDvd(const QString& isoPath) {
  DiscImageInfo info;
  dvd_logger_cb logger{logDvdReadMessage};
  std::unique_ptr<dvd_reader_t, DvdCloser> dvd(
      DVDOpen2(nullptr, &logger, platform::toLocalBytes(isoPath).constData()));
  if (!dvd) return info;
  std::unique_ptr<dvd_file_t, DvdFileCloser> ifo(DVDOpenFile(dvd.get(), 0, DVD_READ_INFO_FILE));
  if (!ifo) return info;
  info.readable = true;
  info.type = DiscType::DvdMovie;
  char volume[33] = {};
  if (DVDUDFVolumeInfo(dvd.get(), volume, sizeof volume, nullptr, 0) == 0)
    info.label = trimmedLatin1(volume);
  return info;
}

DiscImageInfo readIso(const QString& isoPath) {
  DiscImageInfo info;
  std::unique_ptr<iso9660_t, IsoCloser> iso(
      iso9660_open(platform::toLocalBytes(isoPath).constData()));
  if (!iso) return readUdfDvd(isoPath);
  info.readable = true;
  for (const ImageMarker& marker : kMarkers)
    if (Stat(iso9660_ifs_stat_translate(iso.get(), marker.path))) info.type = marker.type;
  char* volume = nullptr;
  if (iso9660_ifs_get_volume_id(iso.get(), &volume) && volume) info.label = trimmedLatin1(volume);
  free(volume);
  return info;
}

}  // namespace

bool isDiscImageFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("iso") || suffix == QLatin1String("cue")) return true;
  return suffix == QLatin1String("bin") && discImageSheet(path) != path;
}

QString discImageSheet(const QString& path) {
  const QFileInfo file(path);
  if (file.suffix().toLower() != QLatin1String("bin")) return path;
  const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
  for (const char* suffix : {".cue", ".CUE"}) {
    const QString sheet = base + QLatin1String(suffix);
    if (platform::isLocalFile(sheet)) return sheet;
  }
  return path;
}

DiscImageInfo readDiscImage(const QString& path) {
  if (!platform::isLocalFile(path)) return {};
  installCdioLogHandler();
  const QString sheet = discImageSheet(path);
  if (QFileInfo(sheet).suffix().toLower() == QLatin1String("cue")) return readCue(sheet);
  return readIso(path);
}

}  // namespace kv::media
