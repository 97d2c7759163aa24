#include "media/CueImage.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>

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

}  // namespace

CueImageInfo readCueImage(const QString& cuePath) {
  CueImageInfo info;
  if (!QFileInfo(cuePath).isFile()) return info;
  installCdioLogHandler();
  std::unique_ptr<CdIo_t, CdioCloser> cd(cdio_open_cue(QFile::encodeName(cuePath).constData()));
  if (!cd) return info;
  const track_t first = cdio_get_first_track_num(cd.get());
  const track_t count = cdio_get_num_tracks(cd.get());
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) return info;
  info.readable = true;
  for (int t = first; t < first + count; ++t)
    if (cdio_get_track_format(cd.get(), track_t(t)) == TRACK_FORMAT_AUDIO) ++info.audioTracks;
  if (const cdtext_t* text = cdio_get_cdtext(cd.get())) {
    if (const char* title = cdtext_get_const(text, CDTEXT_FIELD_TITLE, 0))
      info.title = QString::fromUtf8(title).trimmed();
  }
  return info;
}

}  // namespace kv::media
