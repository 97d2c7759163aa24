#include "mpris/MprisValues.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv::mpris {

using media::SourceKind;
using playback::PlayState;

namespace {
bool isFileSource(SourceKind kind) {
  return kind == SourceKind::MediaFile || kind == SourceKind::PlaylistItem;
}
// The fastest scan item of the DVD's fast-scan menus ("32 X").
constexpr double kFastestScan = 32.0;
constexpr double kSlowestSpeed = 0.2;
constexpr double kFastestSpeed = 2.0;
}  // namespace

QString playbackStatus(PlayState state) {
  switch (state) {
    case PlayState::Playing:
    case PlayState::FastBackward:
    case PlayState::FastForward: return QStringLiteral("Playing");
    case PlayState::Paused: return QStringLiteral("Paused");
    case PlayState::Stopped: break;
  }
  return QStringLiteral("Stopped");
}

std::int64_t usToNearestSecond(std::int64_t us) {
  const std::int64_t half = 500'000;
  return us >= 0 ? (us + half) / 1'000'000 : -((-us + half) / 1'000'000);
}

double volumeToMpris(int percent) { return std::clamp(percent, 0, 100) / 100.0; }

int volumeFromMpris(double volume) {
  if (!std::isfinite(volume) || volume <= 0.0) return 0;
  if (volume >= 1.0) return 100;
  return static_cast<int>(std::lround(volume * 100.0));
}

double playbackRate(const PlayerFacts& facts) {
  switch (facts.playState) {
    case PlayState::FastForward: return facts.forwardRate;
    case PlayState::FastBackward: return -facts.backwardRate;
    default: break;
  }
  return facts.speedPermille / 1000.0;
}

RateRange rateRange(SourceKind kind) {
  if (media::isDvdKind(kind)) return {-kFastestScan, kFastestScan};
  return {kSlowestSpeed, kFastestSpeed};
}

QString trackId(const PlayerFacts& facts) {
  if (facts.sourceKind == SourceKind::None) return QString::fromLatin1(kNoTrack);
  QString id = QStringLiteral("/org/korvanedvd/track/%1").arg(facts.sourceNumber);
  if (media::isDvdKind(facts.sourceKind))
    id += facts.title > 0 ? QStringLiteral("/title%1").arg(facts.title) : QStringLiteral("/menu");
  return id;
}

QString trackTitle(const PlayerFacts& facts) {
  const SourceKind kind = facts.sourceKind;
  if (isFileSource(kind)) return QFileInfo(facts.mediaPath).completeBaseName();
  if (media::isDvdKind(kind)) {
    if (facts.title <= 0) return QStringLiteral("DVD menu");
    if (facts.chapter <= 0) return QStringLiteral("Title %1").arg(facts.title);
    return QStringLiteral("Title %1, Chapter %2").arg(facts.title).arg(facts.chapter);
  }
  if (playback::isDiscTrackKind(kind)) return QStringLiteral("Track %1").arg(facts.trackIndex + 1);
  return {};
}

QString trackAlbum(const PlayerFacts& facts) {
  if (facts.sourceKind == SourceKind::DvdFolder) {
    // ".../Movie/VIDEO_TS/VIDEO_TS.IFO": the folder above VIDEO_TS names the film.
    QDir folder = QFileInfo(facts.dvdFolderPath).dir();
    if (folder.dirName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0) {
      const QString above = QFileInfo(folder.absolutePath()).dir().dirName();
      if (!above.isEmpty() && above != QLatin1String("/")) return above;
    }
    const QString name = folder.dirName();
    return name.isEmpty() ? facts.discLabel : name;
  }
  if (media::isDiscKind(facts.sourceKind)) return facts.discLabel;
  return {};
}

QVariantMap metadata(const PlayerFacts& facts) {
  QVariantMap map;
  map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId(facts))));
  const SourceKind kind = facts.sourceKind;
  if (kind == SourceKind::None) return map;
  if (facts.lengthUs > 0)
    map.insert(QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong(facts.lengthUs)));
  if (const QString title = trackTitle(facts); !title.isEmpty())
    map.insert(QStringLiteral("xesam:title"), title);
  if (const QString album = trackAlbum(facts); !album.isEmpty())
    map.insert(QStringLiteral("xesam:album"), album);
  const QString file = isFileSource(kind)              ? facts.mediaPath
                       : kind == SourceKind::DvdFolder ? facts.dvdFolderPath
                                                       : QString();
  if (!file.isEmpty())
    map.insert(
        QStringLiteral("xesam:url"),
        QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded()));
  int number = 0;
  if (media::isDvdKind(kind))
    number = facts.title > 0 ? facts.chapter : 0;
  else if (playback::isDiscTrackKind(kind))
    number = facts.trackIndex + 1;
  else if (kind == SourceKind::PlaylistItem)
    number = facts.playlistIndex;
  if (number > 0) map.insert(QStringLiteral("xesam:trackNumber"), number);
  return map;
}

bool canPlay(const PlayerFacts& facts) { return facts.playAvailable; }

bool canPause(const PlayerFacts& facts) {
  return facts.playAvailable && facts.playState != PlayState::Stopped;
}

bool canSeek(const PlayerFacts& facts) {
  return facts.seekable && facts.lengthUs > 0 && facts.playState != PlayState::Stopped;
}

QVariantMap playerProperties(const PlayerFacts& facts) {
  const RateRange rates = rateRange(facts.sourceKind);
  return {
      {QStringLiteral("PlaybackStatus"), playbackStatus(facts.playState)},
      {QStringLiteral("Rate"), playbackRate(facts)},
      {QStringLiteral("MinimumRate"), rates.minimum},
      {QStringLiteral("MaximumRate"), rates.maximum},
      {QStringLiteral("Metadata"), metadata(facts)},
      {QStringLiteral("Volume"), volumeToMpris(facts.volumePercent)},
      {QStringLiteral("CanGoNext"), facts.nextAvailable},
      {QStringLiteral("CanGoPrevious"), facts.previousAvailable},
      {QStringLiteral("CanPlay"), canPlay(facts)},
      {QStringLiteral("CanPause"), canPause(facts)},
      {QStringLiteral("CanSeek"), canSeek(facts)},
      {QStringLiteral("CanControl"), true},
  };
}

QVariantMap changedProperties(const QVariantMap& before, const QVariantMap& after) {
  QVariantMap changed;
  for (auto it = after.cbegin(); it != after.cend(); ++it) {
    const auto old = before.constFind(it.key());
    if (old == before.cend() || old.value() != it.value()) changed.insert(it.key(), it.value());
  }
  return changed;
}

SeekPlan relativeSeek(const PlayerFacts& facts, std::int64_t positionUs, std::int64_t offsetUs) {
  if (!canSeek(facts)) return {};
  const std::int64_t target = positionUs + offsetUs;
  if (target > facts.lengthUs) return {SeekPlan::Kind::Next, 0};
  return {SeekPlan::Kind::SeekTo, usToNearestSecond(std::max<std::int64_t>(target, 0))};
}

std::optional<std::int64_t> absoluteSeek(const PlayerFacts& facts, const QString& trackIdPath,
                                         std::int64_t positionUs) {
  if (!canSeek(facts) || trackIdPath != trackId(facts)) return std::nullopt;
  if (positionUs < 0 || positionUs > facts.lengthUs) return std::nullopt;
  return usToNearestSecond(positionUs);
}

bool positionJumped(std::int64_t beforeUs, std::int64_t nowUs, std::int64_t elapsedUs, bool playing,
                    double rate, std::int64_t toleranceUs) {
  const double expected =
      static_cast<double>(beforeUs) + (playing ? static_cast<double>(elapsedUs) * rate : 0.0);
  return std::abs(static_cast<double>(nowUs) - expected) > static_cast<double>(toleranceUs);
}

QStringList supportedUriSchemes() { return {QStringLiteral("file")}; }

}  // namespace kv::mpris
