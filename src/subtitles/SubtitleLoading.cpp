/*
 * Finds the subtitle file beside a media file and loads it when the settings allow.
 * subtitleCandidates builds the .SRT and .srt names, and findSubtitleFile takes the first existing
 * one that is not the media file itself. Both load functions clear the cues first. They then check
 * Autoscan, plus AutoSrt on the automatic route or the extension for a dialog field, before
 * reading.
 */
#include "subtitles/SubtitleLoading.h"

#include "platform/LocalFiles.h"
#include "settings/SettingKeys.h"

#include <QFileInfo>

namespace kv::subtitles {

namespace {

// The extension with its dot, taken from the file-name part only.
QString extensionWithDot(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // Example: "/v/a.b/film" has its last dot before the last slash, so it has no extension.
  return dot > slash ? path.mid(dot) : QString();
}

bool isExistingFile(const QString& path) { return platform::isLocalFile(path); }

}  // namespace

QStringList subtitleCandidates(const QString& mediaPath) {
  if (mediaPath.isEmpty()) return {};
  const QString ext = extensionWithDot(mediaPath);
  QStringList candidates;
  for (const QString& suffix : {QStringLiteral(".SRT"), QStringLiteral(".srt")}) {
    const QString candidate = mediaPath.left(mediaPath.size() - ext.size()) + suffix;
    if (!candidates.contains(candidate)) candidates.append(candidate);
  }
  return candidates;
}

QString findSubtitleFile(const QString& mediaPath) {
  for (const QString& candidate : subtitleCandidates(mediaPath))
    if (candidate != mediaPath && isExistingFile(candidate)) return candidate;
  return {};
}

bool loadSubtitleForMedia(SubtitleCues& cues, const QString& mediaPath, OpenRoute route) {
  cues.clear();
  using namespace settings;
  if (!read(keys::subtitle::Autoscan)) return false;
  // PlaylistEntry needs only Autoscan; the automatic route also needs AutoSrt.
  if (route == OpenRoute::AutomaticOrFavorite && !read(keys::video::AutoSrt)) return false;
  const QString path = findSubtitleFile(mediaPath);
  return !path.isEmpty() && cues.load(path);
}

bool loadSubtitleFromField(SubtitleCues& cues, const QString& fieldPath) {
  cues.clear();
  if (!settings::read(settings::keys::subtitle::Autoscan) || fieldPath.isEmpty()) return false;
  // Upper-casing makes the test case-insensitive: "a.Srt" passes, while "a.txt" or a name without
  // an extension does not.
  if (extensionWithDot(fieldPath).toUpper() != QLatin1String(".SRT")) return false;
  return isExistingFile(fieldPath) && cues.load(fieldPath);
}

}  // namespace kv::subtitles
