#include "playback/Transport.h"

namespace kv::playback {

Transport::Transport(PlayerState& state, PlaybackEngine& engine, DeferredTimers& timers,
                     TransportHost& host)
    : s_(state), engine_(engine), timers_(timers), host_(host) {}

void Transport::postOsdMessage(const QString& text) {
  timers_.start(TimerEntry::OsdMessage);
  s_.OsdMessageActive = true;
  s_.OsdText = text;
}

void Transport::endOsdMessage() { s_.OsdMessageActive = false; }

void Transport::playPause() {
  switch (s_.PlayState) {
    case psPlaying: pause(); return;
    case psStopped:
      s_.Duration = 0;
      host_.openAndStartCurrentSource();
      timers_.setEnabled(TimerEntry::MainTick, engine_.graphActive());
      return;
    default:
      if (s_.PlayState == psPaused) engine_.run();
      s_.PlayState = psPlaying;
      host_.refresh();
      postOsdMessage(QStringLiteral("Play"));
      // A DVD leaves scan mode at normal speed.
      if (DvdNavigatorControl* nav = engine_.navigator()) nav->playForwards(1.0);
      return;
  }
}

void Transport::pause() {
  if (s_.PlayState != psPlaying) return;
  s_.PlayState = psPaused;
  engine_.pause();
  host_.refresh();
  postOsdMessage(QStringLiteral("Pause"));
}

void Transport::stop() {
  if (s_.PlayState == psStopped) return;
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

  if (s_.PlayState == psPaused) engine_.run();
  engine_.stopAndClear();

  host_.clearSubtitleText();
  host_.setNavigationalSliders(0);

  host_.resetCaptureCounter();
  s_.Position = 0;
  s_.Duration = 0;
  s_.TrackIndex = 0;
  s_.clearVideoSize();
  s_.InMainTitle = false;
  host_.setSubtitlesActive(false);
  s_.PlayState = psStopped;

  host_.refresh();
  s_.PlaylistIndex = 1;
  host_.clearStreamMenus();
  host_.showSidePanel();
  host_.clearLoadedSubtitles();

  // A disc is looked for again at the next play; files keep their kind and replay.
  if (isDiscKind(s_.SourceKind)) s_.SourceKind = skNone;
}

void Transport::stepFrame() {
  if ((s_.PlayState != psPlaying && s_.PlayState != psPaused) || !s_.HasVideo) return;
  if (engine_.graphActive()) engine_.frameStep();
  s_.PlayState = psPaused;
  host_.refresh();
  postOsdMessage(QStringLiteral("Step"));
}

void Transport::scan(ScanDirection direction, double rate) {
  if (s_.PlayState == psStopped || s_.PlayState == psPaused) return;
  menus_.fastBackwardTag = 0;
  menus_.fastForwardTag = 0;
  if (isDvdKind(s_.SourceKind)) {
    if (s_.Chapter > 0) {
      DvdNavigatorControl* nav = engine_.graphActive() ? engine_.navigator() : nullptr;
      if (nav) {
        if (direction == ScanDirection::Backward)
          nav->playBackwards(rate);
        else
          nav->playForwards(rate);
      }
      s_.PlayState = direction == ScanDirection::Backward ? psFastBackward : psFastForward;
    }
    (direction == ScanDirection::Backward ? menus_.fastBackwardTag : menus_.fastForwardTag) =
        fastScanTagForRate(rate);
  }
  host_.refresh();
  postOsdMessage(scanMessage(direction, rate));
}

void Transport::fastScan(ScanDirection direction, int tag) { scan(direction, tag / 10.0); }
void Transport::scanBackward() { scan(ScanDirection::Backward, s_.BackwardRate); }
void Transport::scanForward() { scan(ScanDirection::Forward, s_.ForwardRate); }

void Transport::stepSpeed(int commandTag) {
  s_.SpeedPermille = speedAfterCommand(s_.SpeedPermille, commandTag);
  menus_.speedPermille = s_.SpeedPermille;
  applySpeed();
}

void Transport::setSpeed(int permille) {
  s_.SpeedPermille = permille;
  applySpeed();
  menus_.speedPermille = permille;
}

void Transport::applySpeed() {
  engine_.setSpeedPermille(s_.SpeedPermille);
  postOsdMessage(speedMessage(s_.SpeedPermille));
  host_.refresh();
}

void Transport::seek(std::int64_t seconds, DvdCommandFlag flag) {
  if (isDvdKind(s_.SourceKind)) {
    if (DvdNavigatorControl* nav = engine_.navigator())
      nav->playAtTime(dvdTimeCodeOf(seconds), flag);
    return;
  }
  if (!engine_.graphActive()) return;
  // Position is not changed here: the next main tick reads where the graph landed.
  engine_.seekNs(seekTargetNs(seconds, engine_.durationNs(), s_.Duration));
}

void Transport::seekBy(int stepSeconds) {
  s_.SeekStep = stepSeconds;
  seekByStep();
}

void Transport::seekByStep() {
  seek(std::int64_t{s_.Position} + s_.SeekStep, DvdCommandFlag::None);
}

void Transport::jumpToMark(int tag) {
  switch (tag) {
    case 1: s_.JumpTarget = 1; break;
    case 2: s_.JumpTarget = static_cast<std::int32_t>(s_.Duration / 2); break;
    case 3: s_.JumpTarget = static_cast<std::int32_t>(s_.Duration - 10); break;
    default: return;
  }
  seekToJumpTarget();
}

void Transport::seekToJumpTarget() { seek(s_.JumpTarget, DvdCommandFlag::None); }

void Transport::seekTo(std::int64_t seconds) { seek(seconds, DvdCommandFlag::Flush); }

void Transport::askGoToTime() { host_.showGoToTimeDialog(); }

void Transport::typeNumber(int n) {
  if (n <= 0) return;
  s_.PendingNumber = pendingNumberAfter(s_.PendingNumber, n);
  timers_.start(TimerEntry::CommitNumber);
}

void Transport::commitNumber() {
  const int number = s_.PendingNumber;
  // Committed numbers start afresh; otherwise a later key would add to an old "+10".
  s_.PendingNumber = 0;
  if (number <= 0) return;
  if (isDvdKind(s_.SourceKind)) {
    if (DvdNavigatorControl* nav = engine_.navigator())
      nav->playChapter(number, DvdCommandFlag::None);
  } else if (isDiscTrackKind(s_.SourceKind)) {
    if (host_.trackCount() < number) return;
    restartSequence();
    s_.TrackIndex = number - 1;
    host_.startPlay();
    host_.selectTrackNode(s_.TrackIndex);
  } else if (s_.SourceKind == skPlaylistItem) {
    if (host_.playlistCount() < number) return;
    restartSequence();
    s_.PlaylistIndex = number;
    host_.startPlay();
    host_.selectPlaylistNode(s_.PlaylistIndex);
  }
}

void Transport::restartSequence() {
  host_.resetCursorAndHotSpot();
  if (s_.PlayState == psPaused) engine_.run();
  engine_.stopAndClear();
  host_.clearSubtitleText();
  s_.PlayState = psStopped;
  s_.Position = 0;
  s_.Duration = 0;
  s_.InMainTitle = false;
  s_.clearVideoSize();
}

void Transport::stopAfterEnd() {
  pendingMessage_ = 0;
  timers_.start(TimerEntry::StopWithMessage);
}

void Transport::onStreamEnd(bool repeatItem) {
  switch (s_.SourceKind) {
    case skMediaFile:
      if (repeatItem) {
        restartSequence();
        playPause();
      } else {
        stopAfterEnd();
      }
      break;
    case skPlaylistItem:
      if (repeatItem) {
        restartSequence();
        host_.startPlay();
      } else if (s_.PlaylistIndex >= host_.playlistCount()) {
        stopAfterEnd();
      } else {
        restartSequence();
        ++s_.PlaylistIndex;
        host_.startPlay();
        host_.selectPlaylistNode(s_.PlaylistIndex);
      }
      break;
    case skSuperVideoCd:
    case skVideoCd:
    case skAudioCd:
      if (repeatItem) {
        restartSequence();
        host_.startPlay();
      } else if (s_.TrackIndex < host_.trackCount() - 1) {
        restartSequence();
        ++s_.TrackIndex;
        host_.startPlay();
        host_.selectTrackNode(s_.TrackIndex);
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
