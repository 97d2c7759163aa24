#include "playback/StartPlay.h"

#include "media/DiscLayout.h"
#include "media/MediaClass.h"
#include "playback/DvdStartRules.h"
#include "playback/NamedFilters.h"
#include "playback/Transport.h"
#include "settings/SettingKeys.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kv::playback {

namespace keys = kv::settings::keys;

MediaStarter::MediaStarter(PlayerState& state, FilterGraph& graph, Transport& transport,
                           Hooks hooks)
    : s_(state), graph_(graph), transport_(transport), hooks_(std::move(hooks)) {}

void MediaStarter::start(int driveIndex) {
  // Let what is queued run once (bus messages of the previous graph are dropped there).
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  // Every start begins from an empty graph: what a previous source left running (its reader,
  // demultiplexer, DVD source) would otherwise play on beside the new one.
  if (graph_.graphActive()) graph_.clear();
  graph_.detachNamedMembers();
  s_.HasVideo = false;
  report_ = StartReport{};

  bool toTail = true;
  switch (s_.SourceKind) {
    case skDvdDisc:
    case skDvdFolder: toTail = startDvd(driveIndex); break;
    case skVideoCd:
    case skSuperVideoCd: startVideoCd(driveIndex); break;
    case skAudioCd: toTail = startAudioCd(driveIndex); break;
    case skMediaFile: startFile(false); break;
    case skPlaylistItem: startFile(true); break;
    default:
      // Nothing is built for no source.
      break;
  }
  if (!toTail) return;
  tail();
}

// ---------------------------------------------------------------------------------------------
// DVD

QString MediaStarter::dvdPath(int driveIndex) const {
  if (s_.SourceKind == skDvdFolder) return s_.DvdFolderPath;
  const media::OpticalDrive* drive = drives_ ? drives_->at(driveIndex) : nullptr;
  if (!drive || drive->mountPoint.isEmpty()) return {};
  const QString ifo =
      media::findPathNoCase(drive->mountPoint, QStringLiteral("VIDEO_TS/VIDEO_TS.IFO"));
  // Missing: the builder reports the volume as not found.
  return ifo.isEmpty() ? drive->mountPoint + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO") : ifo;
}

bool MediaStarter::startDvd(int driveIndex) {
  graph_.detach(kEffectFilter);
  s_.NonDvd = false;
  graph_.setMode(FilterGraph::Mode::Dvd);
  graph_.attach(kVideoWindow);
  graph_.activate();

  kv::dvd::RenderStatus status;
  report_.recipe = QStringLiteral("dvd");
  report_.dvdRenderResult = graph_.renderDvd(dvdPath(driveIndex), 1, &status);
  if (report_.dvdRenderResult != kv::dvd::result::Ok) {
    for (const QString& text : dvdRenderFailureMessages(report_.dvdRenderResult, status))
      showMessage(text);
    graph_.clear();
    s_.PlayState = psStopped;
    return false;
  }
  graph_.spliceDsp();
  graph_.spliceEffectFilter();
  report_.runSucceeded = runAtChosenSpeed();
  if (!report_.runSucceeded) {
    s_.PlayState = psStopped;
    return true;
  }
  s_.HasVideo = true;
  s_.PlayState = psPlaying;
  if (hooks_.setMediaTypeLabel) hooks_.setMediaTypeLabel(QStringLiteral("1"));
  kv::dvd::INavigator* nav = graph_.dvdNavigator();
  if (nav) {
    nav->setAudioDuringScan(false);
    nav->setTimeEvents(true);
    s_.DiscId = nonNegativeDiscId(nav->discId());
    s_.DiscIdLength = decimalDigitCount(s_.DiscId);
  }
  if (!s_.Rerendering) {
    call(hooks_.buildDvdChapters);
    call(hooks_.scanBookmarks);
    if (hooks_.startTimer) hooks_.startTimer(TimerEntry::ResumeQuestion);
  }
  transport_.postOsdMessage(QStringLiteral("Play DVD"));
  if (nav) {
    const kv::dvd::VideoAttributes video = nav->videoAttributes();
    s_.DvdAspectX = video.aspectX;
    s_.DvdAspectY = video.aspectY;
    s_.DvdVideoWidth = video.width;
    s_.DvdVideoHeight = video.height;
  }
  takeReportedVideoSize();
  return true;
}

void MediaStarter::showMessage(const QString& text) {
  report_.messages << text;
  if (hooks_.showMessage) hooks_.showMessage(kDvdErrorCaption, text);
}

void MediaStarter::takeReportedVideoSize() {
  if (const auto frame = graph_.frames().last()) {
    s_.ReportedVideoWidth = frame->width;
    s_.ReportedVideoHeight = frame->height;
  }
}

// ---------------------------------------------------------------------------------------------
// Disc tracks

void MediaStarter::startVideoCd(int driveIndex) {
  graph_.setMode(FilterGraph::Mode::Normal);
  s_.NonDvd = true;
  tracks_ = drives_ ? drives_->trackList(driveIndex, media::SourceKind(s_.SourceKind))
                    : QList<media::DiscTrack>{};
  for (std::string_view name : videoCdAttach()) graph_.attach(name);
  graph_.activate();
  report_.recipe = QStringLiteral("render");
  const bool haveTrack = s_.TrackIndex >= 0 && s_.TrackIndex < tracks_.size();
  // A missing entry renders nothing, and the run below fails. MediaPath stays as it is: the
  // tail's "RecentFile" and display name are those of the last file source.
  if (haveTrack) graph_.render(tracks_[s_.TrackIndex].file);
  s_.HasVideo = true;
  report_.runSucceeded = runAtChosenSpeed();
  if (!report_.runSucceeded) {
    s_.PlayState = psStopped;
    return;
  }
  s_.PlayState = psPlaying;
  if (hooks_.setMediaTypeLabel) hooks_.setMediaTypeLabel(QStringLiteral("2"));
  if (hooks_.buildTrackChapters) hooks_.buildTrackChapters(trackCount());
  transport_.postOsdMessage(QStringLiteral("Play VCD"));
  s_.InMainTitle = true;
  call(hooks_.applyVideoEffects);
  takeReportedVideoSize();
}

bool MediaStarter::startAudioCd(int driveIndex) {
  graph_.setMode(FilterGraph::Mode::Normal);
  s_.NonDvd = true;
  tracks_ = drives_ ? drives_->trackList(driveIndex, skAudioCd) : QList<media::DiscTrack>{};
  for (std::string_view name : audioCdAttach()) graph_.attach(name);
  graph_.activate();
  report_.recipe = QStringLiteral("pins");
  if (!tracks_.isEmpty()) {
    const bool haveTrack = s_.TrackIndex >= 0 && s_.TrackIndex < tracks_.size();
    const media::DiscTrack track = haveTrack ? tracks_[s_.TrackIndex] : media::DiscTrack{};
    if (!haveTrack || !graph_.loadTrack("CDSource", track.cddaDevice, track.cddaTrack)) {
      s_.PlayState = psStopped;
      call(hooks_.refresh);
      return false;
    }
    for (const PinStep& step : audioCdSteps()) {
      if (graph_.connectPins(step.from, step.fromPins[0], step.toPin, step.to) != 0) return false;
    }
  }
  report_.runSucceeded = runAtChosenSpeed();
  if (!report_.runSucceeded) {
    s_.PlayState = psStopped;
    return true;
  }
  s_.PlayState = psPlaying;
  if (hooks_.setMediaTypeLabel) hooks_.setMediaTypeLabel(QStringLiteral("3"));
  if (hooks_.buildTrackChapters) hooks_.buildTrackChapters(trackCount());
  transport_.postOsdMessage(QStringLiteral("Play AudioCD"));
  s_.InMainTitle = true;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Media files

bool MediaStarter::runAtChosenSpeed() {
  graph_.setSpeedPermille(s_.SpeedPermille);
  return graph_.runGraph();
}

void MediaStarter::startFile(bool playlistEntry) {
  graph_.setMode(FilterGraph::Mode::Normal);
  s_.NonDvd = true;
  if (playlistEntry)
    s_.MediaPath = hooks_.playlistEntry ? hooks_.playlistEntry(s_.PlaylistIndex) : QString();
  s_.MediaExt = media::mediaClassOf(s_.MediaPath);
  connectMediaFilters(s_.MediaExt);

  report_.runSucceeded = runAtChosenSpeed();
  if (!report_.runSucceeded) {
    s_.PlayState = psStopped;
    return;
  }
  s_.PlayState = psPlaying;
  if (hooks_.setMediaTypeLabel) hooks_.setMediaTypeLabel(QStringLiteral("4"));
  transport_.postOsdMessage(QStringLiteral("Play Media Files"));
  s_.InMainTitle = true;
  if (playlistEntry && hooks_.buildPlaylistChapters) hooks_.buildPlaylistChapters();
  if (s_.HasVideo) {
    call(hooks_.applyVideoEffects);
    takeReportedVideoSize();
    bool lines = false;
    if (playlistEntry && hooks_.loadEntrySubtitles)
      lines = hooks_.loadEntrySubtitles(s_.MediaPath);
    else if (hooks_.subtitlesHaveLines)
      lines = hooks_.subtitlesHaveLines();
    if (lines && hooks_.setSubtitlesActive) hooks_.setSubtitlesActive(true);
  }
}

void MediaStarter::connectMediaFilters(const QString& mediaClass) {
  graph_.detachNamedMembers();
  const media::MediaGroup group = media::mediaGroupOf(mediaClass);
  const GraphRecipe& recipe = recipeFor(group);
  report_.mediaClass = mediaClass;
  report_.mediaGroup = QString::fromLatin1(media::mediaGroupName(group));
  report_.recipe =
      recipe.kind == RecipeKind::Render ? QStringLiteral("render") : QStringLiteral("pins");

  if (recipe.clearAgain) graph_.detachNamedMembers();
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
      if (graph_.connectPins(step.from, pin, step.toPin, step.to) == 0) {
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
  graph_.detachNamedMembers();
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
  if (kv::settings::read(keys::normal_set::AutoFullScreen) && hooks_.isFullScreen &&
      !hooks_.isFullScreen())
    call(hooks_.enterFullScreen);
  call(hooks_.applyAspectRatio);
  call(hooks_.applyVideoEffects);
}

}  // namespace kv::playback
