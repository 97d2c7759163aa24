/*
 * Builds and runs the filter graph for the source kind recorded in the player state, and writes
 * the outcome into the play-state fields and a StartReport. start empties any previous graph,
 * dispatches on the source kind, and runs the common tail unless the DVD or audio CD path ends
 * early. Each path sets the graph's mode, attaches named members, activates, builds by rendering
 * or by connecting pins, runs at the chosen speed, and moves the state machine to Playing or
 * Stopped. Later steps read hasVideo, the media path and the reported size through s_ after
 * earlier steps set them through f_.
 */
#include "playback/MediaStarter.h"

#include "media/DiscImage.h"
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

// All five references are kept, not copied, so the state machine, graph and timers must outlive
// the starter; s_ and f_ both come from the same state machine.
MediaStarter::MediaStarter(PlayerStateMachine& state, FilterGraph& graph, DeferredTimers& timers,
                           QObject* parent)
    : QObject(parent),
      s_(state.state()),
      machine_(state),
      f_(state.fields()),
      graph_(graph),
      timers_(timers) {}

void MediaStarter::start(int driveIndex) {
  // Let what is queued run once (bus messages of the previous graph are dropped there).
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  // Every start begins from an empty graph: what a previous source left running (its reader,
  // demultiplexer, DVD source) would otherwise play on beside the new one.
  if (graph_.graphActive()) graph_.clear();
  // Named members are detached even when no graph was active, so each path attaches only what its
  // own source needs.
  graph_.detachNamedMembers();
  f_.hasVideo = false;
  // Reset so lastReport describes this start alone.
  report_ = StartReport{};

  // Only startDvd and startAudioCd can skip the tail; Video CD, file and no-source starts always
  // reach it, e.g. a file whose run fails still becomes the recent file.
  bool toTail = true;
  switch (s_.sourceKind) {
    case SourceKind::DvdDisc:
    case SourceKind::DvdFolder: toTail = startDvd(driveIndex); break;
    case SourceKind::VideoCd:
    case SourceKind::SuperVideoCd: startVideoCd(driveIndex); break;
    case SourceKind::AudioCd: toTail = startAudioCd(driveIndex); break;
    case SourceKind::MediaFile: startFile(false); break;
    case SourceKind::PlaylistItem: startFile(true); break;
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
  // A folder source uses its stored path without any drive lookup.
  if (s_.sourceKind == SourceKind::DvdFolder) return s_.dvdFolderPath;
  // No drive table, or an index the table does not know, gives an empty path.
  const media::OpticalDrive* drive = drives_ ? drives_->at(driveIndex) : nullptr;
  if (!drive) return {};
  // A DVD image: libdvdnav reads the image itself.
  if (drive->device.folderBacked && media::isDiscImageFile(drive->device.deviceNode))
    return drive->device.deviceNode;
  // An unmounted disc gives an empty path.
  if (drive->mountPoint.isEmpty()) return {};
  // Searched without regard to case, so "video_ts/video_ts.ifo" on a disc is found too.
  const QString ifo =
      media::findPathNoCase(drive->mountPoint, QStringLiteral("VIDEO_TS/VIDEO_TS.IFO"));
  // Missing: the builder reports the volume as not found.
  return ifo.isEmpty() ? drive->mountPoint + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO") : ifo;
}

bool MediaStarter::startDvd(int driveIndex) {
  // The effect filter stays out while the DVD builder renders and is spliced back in, with the
  // DSP, once the graph is finished.
  graph_.detach(kEffectFilter);
  f_.nonDvd = false;
  graph_.setMode(FilterGraph::Mode::Dvd);
  graph_.attach(kVideoWindow);
  graph_.activate();

  report_.recipe = QStringLiteral("dvd");
  graph_.setDvdRegion(kv::settings::read(keys::player::Region));
  const kv::dvd::RenderResult rendered = graph_.renderDvd(dvdPath(driveIndex), 1);
  report_.dvdRenderResult = rendered.code;
  // Each failure message becomes an error box and a report entry; the graph is emptied and false
  // skips the tail.
  if (!rendered) {
    for (const QString& text : dvdRenderFailureMessages(rendered)) showError(text);
    graph_.clear();
    machine_.transition(PlayState::Stopped);
    return false;
  }
  graph_.spliceDsp();
  graph_.spliceEffectFilter();
  report_.runSucceeded = runAtChosenSpeed();
  // A failed run returns true, so the tail still records the display name, but with hasVideo false
  // it stops before sizing any video.
  if (!report_.runSucceeded) {
    machine_.transition(PlayState::Stopped);
    return true;
  }
  f_.hasVideo = true;
  machine_.transition(PlayState::Playing);
  emit mediaTypeChanged(QStringLiteral("1"));
  kv::dvd::INavigator* nav = graph_.dvdNavigator();
  if (nav) {
    nav->setAudioDuringScan(false);
    nav->setTimeEvents(true);
    f_.discId = nonNegativeDiscId(nav->discId());
    f_.discIdLength = decimalDigitCount(s_.discId);
  }
  // A re-render of the same disc skips the DVD-started signal and the resume question.
  if (!s_.rerendering) {
    emit dvdStarted();
    timers_.start(TimerEntry::ResumeQuestion);
  }
  postOsdMessage(f_, timers_, QStringLiteral("Play DVD"));
  if (nav) {
    const kv::dvd::VideoAttributes video = nav->videoAttributes();
    f_.dvdAspectX = video.aspectX;
    f_.dvdAspectY = video.aspectY;
    f_.dvdVideoWidth = video.width;
    f_.dvdVideoHeight = video.height;
  }
  // Overrides the reported size with the last frame's, when the graph has seen one.
  takeReportedVideoSize();
  return true;
}

void MediaStarter::showError(const QString& text) {
  // Every error lands both in the report and in an error box under the DVD caption.
  report_.messages << text;
  emit errorShown(kDvdErrorCaption, text);
}

void MediaStarter::takeReportedVideoSize() {
  // With no frame yet, the reported size keeps whatever value it had.
  if (const auto frame = graph_.frames().last()) {
    f_.reportedVideoWidth = frame->width;
    f_.reportedVideoHeight = frame->height;
  }
}

// ---------------------------------------------------------------------------------------------
// Disc tracks

void MediaStarter::startVideoCd(int driveIndex) {
  graph_.setMode(FilterGraph::Mode::Normal);
  f_.nonDvd = true;
  // Without a drive table the list is empty, so haveTrack below is false.
  tracks_ = drives_ ? drives_->trackList(driveIndex, s_.sourceKind) : QList<media::DiscTrack>{};
  for (std::string_view name : videoCdAttach()) graph_.attach(name);
  graph_.activate();
  report_.recipe = QStringLiteral("render");
  const bool haveTrack = s_.trackIndex >= 0 && s_.trackIndex < tracks_.size();
  // A missing entry renders nothing, and the run below fails. MediaPath stays as it is: the
  // tail's "RecentFile" and display name are those of the last file source.
  if (haveTrack) {
    const media::DiscTrack& track = tracks_[s_.trackIndex];
    // A track with no image entry is a plain file; otherwise the image is rendered at the track's
    // number within it.
    if (track.image.isEmpty())
      graph_.render(track.file);
    else
      graph_.renderImageTrack(track.image, track.imageTrack);
  }
  // Video CD sources count as having a picture whether or not a track was rendered.
  f_.hasVideo = true;
  report_.runSucceeded = runAtChosenSpeed();
  if (!report_.runSucceeded) {
    machine_.transition(PlayState::Stopped);
    return;
  }
  machine_.transition(PlayState::Playing);
  emit mediaTypeChanged(QStringLiteral("2"));
  emit discTracksStarted(trackCount());
  postOsdMessage(f_, timers_, QStringLiteral("Play VCD"));
  f_.inMainTitle = true;
  takeReportedVideoSize();
}

bool MediaStarter::startAudioCd(int driveIndex) {
  graph_.setMode(FilterGraph::Mode::Normal);
  f_.nonDvd = true;
  tracks_ =
      drives_ ? drives_->trackList(driveIndex, SourceKind::AudioCd) : QList<media::DiscTrack>{};
  for (std::string_view name : audioCdAttach()) graph_.attach(name);
  graph_.activate();
  report_.recipe = QStringLiteral("pins");
  // An empty track list skips loading and pin connection, and the run alone decides the outcome,
  // e.g. with no drive table.
  if (!tracks_.isEmpty()) {
    const bool haveTrack = s_.trackIndex >= 0 && s_.trackIndex < tracks_.size();
    const media::DiscTrack track = haveTrack ? tracks_[s_.trackIndex] : media::DiscTrack{};
    // An index outside the list, or a CD track the source cannot load, stops playback, asks for a
    // refresh and skips the tail.
    if (!haveTrack || !graph_.loadTrack("CDSource", track.cddaDevice, track.cddaTrack)) {
      machine_.transition(PlayState::Stopped);
      emit refreshRequested();
      return false;
    }
    // Each step tries only its first source pin; the first step that fails returns false and
    // leaves the play state unchanged.
    for (const PinStep& step : audioCdSteps()) {
      if (graph_.connectPins(step.from, step.fromPins[0], step.toPin, step.to) !=
          ConnectResult::Connected)
        return false;
    }
  }
  report_.runSucceeded = runAtChosenSpeed();
  if (!report_.runSucceeded) {
    machine_.transition(PlayState::Stopped);
    return true;
  }
  machine_.transition(PlayState::Playing);
  emit mediaTypeChanged(QStringLiteral("3"));
  emit discTracksStarted(trackCount());
  postOsdMessage(f_, timers_, QStringLiteral("Play AudioCD"));
  f_.inMainTitle = true;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Media files

bool MediaStarter::runAtChosenSpeed() {
  // Returns runGraph's result as is; every caller maps false to Stopped.
  graph_.setSpeedPermille(s_.speedPermille);
  return graph_.runGraph();
}

void MediaStarter::startFile(bool playlistEntry) {
  graph_.setMode(FilterGraph::Mode::Normal);
  f_.nonDvd = true;
  // The playlist entry is looked up by playlistIndex; with no playlist the media path becomes
  // empty.
  if (playlistEntry) f_.mediaPath = playlist_ ? playlist_->path(s_.playlistIndex) : QString();
  // Classified from the path read back through s_, so a playlist path set just above is the one
  // used.
  f_.mediaExt = media::mediaClassOf(s_.mediaPath);
  connectMediaFilters(s_.mediaExt);

  report_.runSucceeded = runAtChosenSpeed();
  if (!report_.runSucceeded) {
    machine_.transition(PlayState::Stopped);
    return;
  }
  machine_.transition(PlayState::Playing);
  emit mediaTypeChanged(QStringLiteral("4"));
  postOsdMessage(f_, timers_, QStringLiteral("Play Media Files"));
  f_.inMainTitle = true;
  if (playlistEntry) emit playlistItemStarted();
  // hasVideo here is whatever connectMediaFilters or its fallback set.
  if (s_.hasVideo) {
    takeReportedVideoSize();
    emit videoFileStarted(s_.mediaPath, playlistEntry);
  }
}

void MediaStarter::connectMediaFilters(const QString& mediaClass) {
  // Public, so it detaches members itself rather than relying on start having done so.
  graph_.detachNamedMembers();
  const media::MediaGroup group = media::mediaGroupOf(mediaClass);
  const GraphRecipe& recipe = recipeFor(group);
  report_.mediaClass = mediaClass;
  report_.mediaGroup = QString::fromLatin1(media::mediaGroupName(group));
  report_.recipe =
      recipe.kind == RecipeKind::Render ? QStringLiteral("render") : QStringLiteral("pins");

  if (recipe.clearAgain) graph_.detachNamedMembers();
  for (std::string_view name : recipe.attach) graph_.attach(name);
  // Exact, case-sensitive match: only the class ".VOB" adds these extra members on top of the
  // group's list.
  if (mediaClass == QLatin1String(".VOB"))
    for (std::string_view name : recipe.attachForVob) graph_.attach(name);
  graph_.activate();

  if (recipe.kind == RecipeKind::Render) {
    graph_.setPictureSeconds(kv::settings::read(keys::video::PictureSeconds));
    graph_.render(s_.mediaPath, media::isStillPictureClass(mediaClass));  // running tells
    // True sets hasVideo, OnlyForMkv sets it exactly for the ".MKV" class, and any other value
    // leaves it as it was.
    if (recipe.video == VideoResult::True) f_.hasVideo = true;
    if (recipe.video == VideoResult::OnlyForMkv) f_.hasVideo = mediaClass == QLatin1String(".MKV");
    return;
  }

  // A failed load matters only when the recipe requires success; otherwise the pin steps still run
  // against whatever loaded.
  const bool loaded = graph_.load(recipe.source, s_.mediaPath);
  if (recipe.loadMustSucceed && !loaded) {
    // A file the recipe's source cannot read may still be one the decoder bin plays.
    if (recipe.onFailure == OnFailure::RenderInstead && renderInstead(recipe)) return;
    machine_.transition(PlayState::Stopped);
    emit refreshRequested();
    return;
  }
  bool failed = false;
  // Each step tries its source pins in order until one connects, and an empty name ends the list;
  // after a failure only steps marked triedAfterFailure still run, and EndRecipe stops at the
  // first failure.
  for (const PinStep& step : recipe.steps) {
    if (failed && !step.triedAfterFailure) break;
    bool connected = false;
    for (std::string_view pin : step.fromPins) {
      if (pin.empty()) break;
      if (graph_.connectPins(step.from, pin, step.toPin, step.to) == ConnectResult::Connected) {
        connected = true;
        break;
      }
    }
    if (!connected) {
      failed = true;
      if (recipe.onFailure == OnFailure::EndRecipe) break;
    }
  }
  // FallbackRender always sets hasVideo; RenderInstead sets it only as the recipe says.
  if (failed && recipe.onFailure == OnFailure::FallbackRender) {
    fallbackRender();
    return;
  }
  if (failed && recipe.onFailure == OnFailure::RenderInstead) {
    renderInstead(recipe);
    return;
  }
  // On this path only True sets hasVideo; OnlyForMkv has no effect on pin recipes.
  if (!failed && recipe.video == VideoResult::True) f_.hasVideo = true;
}

void MediaStarter::fallbackRender() {
  report_.fallbackUsed = true;
  // Start again from an empty pipeline: what the failed connections inserted goes too.
  graph_.clear();
  graph_.detachNamedMembers();
  // The fallback members replace the recipe's, and hasVideo is set regardless of what the render
  // built.
  for (std::string_view name : fallbackAttach()) graph_.attach(name);
  graph_.activate();
  graph_.render(s_.mediaPath);
  f_.hasVideo = true;
}

bool MediaStarter::renderInstead(const GraphRecipe& recipe) {
  // Same teardown as fallbackRender, but a failed render returns false before hasVideo is touched,
  // so the load-failure path falls through to Stopped.
  report_.fallbackUsed = true;
  graph_.clear();
  graph_.detachNamedMembers();
  for (std::string_view name : fallbackAttach()) graph_.attach(name);
  graph_.activate();
  if (!graph_.render(s_.mediaPath)) return false;
  if (recipe.video == VideoResult::True) f_.hasVideo = true;
  return true;
}

void MediaStarter::tail() {
  // The display name is only the file-name part of the media path, without its folders.
  f_.mediaDisplayName = QFileInfo(s_.mediaPath).fileName();
  // DVD kinds never become the recent file; every other kind, disc tracks included, writes the
  // media path.
  if (!isDvdKind(s_.sourceKind)) kv::settings::write(keys::options::RecentFile, s_.mediaPath);
  if (!s_.hasVideo) return;
  // A zero reported size falls back to 320 by 280, e.g. a source that has produced no frame yet.
  f_.videoWidth = s_.reportedVideoWidth ? s_.reportedVideoWidth : 320;
  f_.videoHeight = s_.reportedVideoHeight ? s_.reportedVideoHeight : 280;
  if (kv::settings::read(keys::normal_set::AutoFullScreen)) emit fullScreenRequested();
  emit videoStarted();
}

}  // namespace kv::playback
