#include "playback/StartPlay.h"

#include "media/MediaClass.h"
#include "playback/NamedFilters.h"
#include "playback/Transport.h"
#include "settings/SettingKeys.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kv::playback {

namespace keys = kv::settings::keys;

MediaStarter::MediaStarter(PlayerState& state, FilterGraph& graph, Transport& transport, Hooks hooks)
    : s_(state), graph_(graph), transport_(transport), hooks_(std::move(hooks)) {}

void MediaStarter::StartPlay(int /*driveIndex*/) {
  // Let what is queued run once (bus messages of the previous graph are dropped there).
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  graph_.FilterClear();
  s_.HasVideo = false;
  report_ = StartReport{};

  switch (s_.SourceKind) {
    case skMediaFile:
      startFile(false);
      break;
    case skPlaylistItem:
      startFile(true);
      break;
    default:
      // DVD and disc tracks are assembled elsewhere; nothing is built for no source.
      break;
  }
  tail();
}

void MediaStarter::startFile(bool playlistEntry) {
  graph_.setMode(FilterGraph::Mode::Normal);
  s_.NonDvd = true;
  if (playlistEntry) s_.MediaPath = hooks_.playlistEntry ? hooks_.playlistEntry(s_.PlaylistIndex) : QString();
  s_.MediaExt = media::MediaAnalyze(s_.MediaPath);
  MediaFilterConnect(s_.MediaExt);

  // The chosen speed stays in force from one source to the next.
  graph_.setSpeedPermille(s_.SpeedPermille);
  report_.runSucceeded = graph_.runGraph();
  if (!report_.runSucceeded) {
    s_.PlayState = psStopped;
    return;
  }
  s_.PlayState = psPlaying;
  if (hooks_.setMediaTypeLabel) hooks_.setMediaTypeLabel(QStringLiteral("4"));
  transport_.PostOsdMessage(QStringLiteral("Play Media Files"));
  s_.InMainTitle = true;
  if (playlistEntry && hooks_.buildPlaylistChapters) hooks_.buildPlaylistChapters();
  if (s_.HasVideo) {
    call(hooks_.applyVideoEffects);
    if (const auto frame = graph_.frames().last()) {
      s_.ReportedVideoWidth = frame->width;
      s_.ReportedVideoHeight = frame->height;
    }
    bool lines = false;
    if (playlistEntry && hooks_.loadEntrySubtitles)
      lines = hooks_.loadEntrySubtitles(s_.MediaPath);
    else if (hooks_.subtitlesHaveLines)
      lines = hooks_.subtitlesHaveLines();
    if (lines && hooks_.setSubtitlesActive) hooks_.setSubtitlesActive(true);
  }
}

void MediaStarter::MediaFilterConnect(const QString& mediaClass) {
  graph_.FilterClear();
  const media::MediaGroup group = media::mediaGroupOf(mediaClass);
  const GraphRecipe& recipe = recipeFor(group);
  report_.mediaClass = mediaClass;
  report_.mediaGroup = QString::fromLatin1(media::mediaGroupName(group));
  report_.recipe = recipe.kind == RecipeKind::Render ? QStringLiteral("render") : QStringLiteral("pins");

  if (recipe.clearAgain) graph_.FilterClear();
  for (std::string_view name : recipe.attach) graph_.attach(name);
  if (mediaClass == QLatin1String(".VOB"))
    for (std::string_view name : recipe.attachForVob) graph_.attach(name);
  graph_.activate();

  if (recipe.kind == RecipeKind::Render) {
    graph_.render(s_.MediaPath, group == media::MediaGroup::mgPicture);  // running tells
    if (recipe.video == VideoResult::True) s_.HasVideo = true;
    if (recipe.video == VideoResult::OnlyForMkv) s_.HasVideo = mediaClass == QLatin1String(".MKV");
    return;
  }

  const bool loaded = graph_.load(recipe.source, s_.MediaPath);
  if (recipe.loadMustSucceed && !loaded) {
    s_.PlayState = psStopped;
    call(hooks_.refresh);
    return;
  }
  bool failed = false;
  for (const PinStep& step : recipe.steps) {
    if (failed && !step.triedAfterFailure) break;
    bool connected = false;
    for (std::string_view pin : step.fromPins) {
      if (pin.empty()) break;
      if (graph_.ConnectPin(step.from, pin, step.toPin, step.to) == 0) {
        connected = true;
        break;
      }
    }
    if (!connected) {
      failed = true;
      if (recipe.onFailure == OnFailure::EndRecipe) break;
    }
  }
  if (failed && recipe.onFailure == OnFailure::FallbackRender) {
    fallbackRender();
    return;
  }
  if (!failed && recipe.video == VideoResult::True) s_.HasVideo = true;
}

void MediaStarter::fallbackRender() {
  report_.fallbackUsed = true;
  // Start again from an empty pipeline: what the failed connections inserted goes too.
  graph_.clear();
  graph_.FilterClear();
  for (std::string_view name : fallbackAttach()) graph_.attach(name);
  graph_.activate();
  graph_.render(s_.MediaPath);
  s_.HasVideo = true;
}

void MediaStarter::tail() {
  s_.MediaDisplayName = QFileInfo(s_.MediaPath).fileName();
  if (!isDvdKind(s_.SourceKind)) kv::settings::write(keys::options::RecentFile, s_.MediaPath);
  if (!s_.HasVideo) return;
  s_.VideoWidth = s_.ReportedVideoWidth ? s_.ReportedVideoWidth : 320;
  s_.VideoHeight = s_.ReportedVideoHeight ? s_.ReportedVideoHeight : 280;
  if (kv::settings::read(keys::normal_set::AutoFullScreen) && hooks_.isFullScreen && !hooks_.isFullScreen())
    call(hooks_.enterFullScreen);
  call(hooks_.applyAspectRatio);
  call(hooks_.applyVideoEffects);
}

}  // namespace kv::playback
