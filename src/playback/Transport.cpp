#include "playback/Transport.h"

namespace kv::playback {

Transport::Transport(PlayerState& state, PlaybackEngine& engine, DeferredTimers& timers,
                     TransportHost& host)
    : s_(state), engine_(engine), timers_(timers), host_(host) {}

void Transport::postOsdMessage(const QString& text) {
  timers_.start(TimerEntry::OsdMessage);
  s_.osdMessageActive = true;
  s_.osdText = text;
}

void Transport::endOsdMessage() { s_.osdMessageActive = false; }

void Transport::playPause() {
  switch (s_.playState) {
    case PlayState::Playing: pause(); return;
    case PlayState::Stopped:
      s_.duration = 0;
      host_.openAndStartCurrentSource();
      timers_.setEnabled(TimerEntry::MainTick, engine_.graphActive());
      return;
    default:
      if (s_.playState == PlayState::Paused) engine_.run();
      s_.playState = PlayState::Playing;
      host_.refresh();
      postOsdMessage(QStringLiteral("Play"));
      // A DVD leaves scan mode at normal speed.
      if (DvdNavigatorControl* nav = engine_.navigator()) nav->playForwards(1.0);
      return;
  }
}

void Transport::pause() {
  if (s_.playState != PlayState::Playing) return;
  s_.playState = PlayState::Paused;
  engine_.pause();
  host_.refresh();
  postOsdMessage(QStringLiteral("Pause"));
}

void Transport::stop() {
  if (s_.playState == PlayState::Stopped) return;
  if (host_.isFullScreen()) host_.leaveFullScreen();
  // The teardown runs after the current event has returned; a second stop within the delay
  // only restarts the timer, so two stops give one teardown.
  timers_.start(TimerEntry::DeferredStop);
}

void Transport::finishStop() {
  host_.resetCursorAndHotSpot();
  host_.clearSubtitleCue();
  host_.clearSubtitleText();
  host_.deleteAllCaptures();
  host_.saveResumeState();

  if (s_.playState == PlayState::Paused) engine_.run();
  engine_.stopAndClear();

  host_.clearSubtitleText();
  host_.setNavigationalSliders(0);

  host_.resetCaptureCounter();
  s_.position = 0;
  s_.duration = 0;
  s_.trackIndex = 0;
  s_.clearVideoSize();
  s_.inMainTitle = false;
  host_.setSubtitlesActive(false);
  s_.playState = PlayState::Stopped;

  host_.refresh();
  s_.playlistIndex = 1;
  host_.clearStreamMenus();
  host_.showSidePanel();
  host_.clearLoadedSubtitles();

  // A disc is looked for again at the next play; files keep their kind and replay.
  if (isDiscKind(s_.sourceKind)) s_.sourceKind = SourceKind::None;
}

void Transport::stepFrame() {
  if ((s_.playState != PlayState::Playing && s_.playState != PlayState::Paused) || !s_.hasVideo) return;
  if (engine_.graphActive()) engine_.frameStep();
  s_.playState = PlayState::Paused;
  host_.refresh();
  postOsdMessage(QStringLiteral("Step"));
}

void Transport::scan(ScanDirection direction, double rate) {
  if (s_.playState == PlayState::Stopped || s_.playState == PlayState::Paused) return;
  menus_.fastBackwardTag = 0;
  menus_.fastForwardTag = 0;
  if (isDvdKind(s_.sourceKind)) {
    if (s_.chapter > 0) {
      DvdNavigatorControl* nav = engine_.graphActive() ? engine_.navigator() : nullptr;
      if (nav) {
        if (direction == ScanDirection::Backward)
          nav->playBackwards(rate);
        else
          nav->playForwards(rate);
      }
      s_.playState = direction == ScanDirection::Backward ? PlayState::FastBackward : PlayState::FastForward;
    }
    (direction == ScanDirection::Backward ? menus_.fastBackwardTag : menus_.fastForwardTag) =
        fastScanTagForRate(rate);
  }
  host_.refresh();
  postOsdMessage(scanMessage(direction, rate));
}

void Transport::fastScan(ScanDirection direction, int tag) { scan(direction, tag / 10.0); }
void Transport::scanBackward() { scan(ScanDirection::Backward, s_.backwardRate); }
void Transport::scanForward() { scan(ScanDirection::Forward, s_.forwardRate); }

void Transport::stepSpeed(int commandTag) {
  s_.speedPermille = speedAfterCommand(s_.speedPermille, commandTag);
  menus_.speedPermille = s_.speedPermille;
  applySpeed();
}

void Transport::setSpeed(int permille) {
  s_.speedPermille = permille;
  applySpeed();
  menus_.speedPermille = permille;
}

void Transport::applySpeed() {
  engine_.setSpeedPermille(s_.speedPermille);
  postOsdMessage(speedMessage(s_.speedPermille));
  host_.refresh();
}

void Transport::seek(std::int64_t seconds, DvdCommandFlag flag) {
  if (isDvdKind(s_.sourceKind)) {
    if (DvdNavigatorControl* nav = engine_.navigator())
      nav->playAtTime(dvdTimeCodeOf(seconds), flag);
    return;
  }
  if (!engine_.graphActive()) return;
  // Position is not changed here: the next main tick reads where the graph landed.
  engine_.seekNs(seekTargetNs(seconds, engine_.durationNs(), s_.duration));
}

void Transport::seekBy(int stepSeconds) {
  s_.seekStep = stepSeconds;
  seekByStep();
}

void Transport::seekByStep() {
  seek(std::int64_t{s_.position} + s_.seekStep, DvdCommandFlag::None);
}

void Transport::jumpToMark(int tag) {
  switch (tag) {
    case 1: s_.jumpTarget = 1; break;
    case 2: s_.jumpTarget = static_cast<std::int32_t>(s_.duration / 2); break;
    case 3: s_.jumpTarget = static_cast<std::int32_t>(s_.duration - 10); break;
    default: return;
  }
  seekToJumpTarget();
}

void Transport::seekToJumpTarget() { seek(s_.jumpTarget, DvdCommandFlag::None); }

void Transport::seekTo(std::int64_t seconds) { seek(seconds, DvdCommandFlag::Flush); }

void Transport::askGoToTime() { host_.showGoToTimeDialog(); }

void Transport::typeNumber(int n) {
  if (n <= 0) return;
  s_.pendingNumber = pendingNumberAfter(s_.pendingNumber, n);
  timers_.start(TimerEntry::CommitNumber);
}

void Transport::commitNumber() {
  const int number = s_.pendingNumber;
  // Committed numbers start afresh; otherwise a later key would add to an old "+10".
  s_.pendingNumber = 0;
  if (number <= 0) return;
  if (isDvdKind(s_.sourceKind)) {
    if (DvdNavigatorControl* nav = engine_.navigator())
      nav->playChapter(number, DvdCommandFlag::None);
  } else if (isDiscTrackKind(s_.sourceKind)) {
    if (host_.trackCount() < number) return;
    restartSequence();
    s_.trackIndex = number - 1;
    host_.startPlay();
    host_.selectTrackNode(s_.trackIndex);
  } else if (s_.sourceKind == SourceKind::PlaylistItem) {
    if (host_.playlistCount() < number) return;
    restartSequence();
    s_.playlistIndex = number;
    host_.startPlay();
    host_.selectPlaylistNode(s_.playlistIndex);
  }
}

void Transport::restartSequence() {
  host_.resetCursorAndHotSpot();
  if (s_.playState == PlayState::Paused) engine_.run();
  engine_.stopAndClear();
  host_.clearSubtitleText();
  s_.playState = PlayState::Stopped;
  s_.position = 0;
  s_.duration = 0;
  s_.inMainTitle = false;
  s_.clearVideoSize();
}

void Transport::stopAfterEnd() {
  pendingMessage_ = 0;
  timers_.start(TimerEntry::StopWithMessage);
}

void Transport::onStreamEnd(bool repeatItem) {
  switch (s_.sourceKind) {
    case SourceKind::MediaFile:
      if (repeatItem) {
        restartSequence();
        playPause();
      } else {
        stopAfterEnd();
      }
      break;
    case SourceKind::PlaylistItem:
      if (repeatItem) {
        restartSequence();
        host_.startPlay();
      } else if (s_.playlistIndex >= host_.playlistCount()) {
        stopAfterEnd();
      } else {
        restartSequence();
        ++s_.playlistIndex;
        host_.startPlay();
        host_.selectPlaylistNode(s_.playlistIndex);
      }
      break;
    case SourceKind::SuperVideoCd:
    case SourceKind::VideoCd:
    case SourceKind::AudioCd:
      if (repeatItem) {
        restartSequence();
        host_.startPlay();
      } else if (s_.trackIndex < host_.trackCount() - 1) {
        restartSequence();
        ++s_.trackIndex;
        host_.startPlay();
        host_.selectTrackNode(s_.trackIndex);
      } else {
        stopAfterEnd();
      }
      break;
    default:
      // A DVD's end is left to its navigator.
      return;
  }
  host_.refresh();
}

void Transport::stopWithMessage() {
  if (pendingMessage_ > 0) host_.showMessage(pendingMessage_);
  stop();
}

}  // namespace kv::playback
