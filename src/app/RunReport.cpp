#include "app/RunReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>
#include <cmath>

namespace kv::app {

namespace {

constexpr std::array<const char*, 8> kSourceKindNames = {
    "skNone",    "skDvdDisc", "skDvdFolder", "skSuperVideoCd",
    "skVideoCd", "skAudioCd", "skMediaFile", "skPlaylistItem"};
constexpr std::array<const char*, 5> kPlayStateNames = {"psStopped", "psPlaying", "psPaused",
                                                        "psFastBackward", "psFastForward"};

template <std::size_t N>
QString nameOf(const std::array<const char*, N>& names, int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return QString::number(value);
  return QString::fromLatin1(names[static_cast<std::size_t>(value)]);
}

double millisecondsRounded(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

QString sourceKindName(int kind) { return nameOf(kSourceKindNames, kind); }
QString playStateName(int state) { return nameOf(kPlayStateNames, state); }

QByteArray reportJson(const RunFacts& f) {
  QJsonObject o;
  o[QStringLiteral("source")] = f.source;
  o[QStringLiteral("source_kind")] = sourceKindName(f.sourceKind);
  o[QStringLiteral("media_class")] = f.mediaClass;
  o[QStringLiteral("media_group")] = f.mediaGroup;
  o[QStringLiteral("recipe")] = f.recipe;
  o[QStringLiteral("fallback_used")] = f.fallbackUsed;
  o[QStringLiteral("has_video")] = f.hasVideo;
  o[QStringLiteral("play_state")] = playStateName(f.playState);
  o[QStringLiteral("duration")] = millisecondsRounded(f.durationSeconds);
  o[QStringLiteral("max_position")] = millisecondsRounded(f.maxPositionSeconds);
  o[QStringLiteral("reached_end")] = f.reachedEnd;
  o[QStringLiteral("error")] = f.error;
  o[QStringLiteral("video_width")] = f.videoWidth;
  o[QStringLiteral("video_height")] = f.videoHeight;
  o[QStringLiteral("frames_shown")] = f.framesShown;
  o[QStringLiteral("first_frame_ms")] =
      f.firstFrameMs < 0 ? QJsonValue() : QJsonValue(std::round(f.firstFrameMs * 10) / 10);
  if (!f.dvdDomain.isEmpty()) {
    QJsonObject dvd;
    dvd[QStringLiteral("title")] = f.dvdTitle;
    dvd[QStringLiteral("chapter")] = f.dvdChapter;
    dvd[QStringLiteral("domain")] = f.dvdDomain;
    QJsonArray titles;
    for (int title : f.dvdTitlesEntered) titles.append(title);
    dvd[QStringLiteral("titles_entered")] = titles;
    o[QStringLiteral("dvd")] = dvd;
  }
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Result<> writeReport(const RunFacts& facts, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(reportJson(facts)) < 0 || !file.commit())
    return failure(file.errorString());
  return success();
}

}  // namespace kv::app
