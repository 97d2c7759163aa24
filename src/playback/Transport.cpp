#include "playback/Transport.h"

namespace kv::playback {

void postOsdMessage(PlayerFields& fields, DeferredTimers& timers, const QString& text) {
  timers.start(TimerEntry::OsdMessage);
  fields.osdMessageActive = true;
  fields.osdText = text;
}

Transport::Transport(PlayerStateMachine& state, PlaybackEngine& engine, DeferredTimers& timers,
                     SourceStarter& sources, QObject* parent)
    : QObject(parent),
      s_(state.state()),
      machine_(state),
      f_(state.fields()),
      engine_(engine),
      timers_(timers),
      sources_(sources) {}

void Transport::postOsdMessage(const QString& text) { playback::postOsdMessage(f_, timers_, text); }

void Transport::endOsdMessage() { f_.osdMessageActive = false; }

void Transport::playPause() {
  switch (s_.playState) {
    case PlayState::Playing: pause(); return;
    case PlayState::Stopped:
      f_.duration = 0;
      sources_.openAndStartCurrentSource();
      timers_.setEnabled(TimerEntry::MainTick, engine_.graphActive());
      return;
    default:
      if (s_.playState == PlayState::Paused) engine_.run();
      machine_.transition(PlayState::Playing);
      emit refreshRequested();
      postOsdMessage(QStringLiteral("Play"));
      // A DVD leaves scan mode at normal speed.
      if (DvdNavigatorControl* nav = engine_.navigator()) nav->playForwards(1.0);
      return;
  }
}

void Transport::pause() {
  if (s_.playState != PlayState::Playing) return;
  machine_.transition(PlayState::Paused);
  engine_.pause();
  emit refreshRequested();
  postOsdMessage(QStringLiteral("Pause"));
}

void Transport::stop() {
  if (s_.playState == PlayState::Stopped) return;
  emit leaveFullScreenRequested();
  // The teardown runs after the current event has returned; a second stop within the delay
  // only restarts the timer, so two stops give one teardown.
  timers_.start(TimerEntry::DeferredStop);
}

void Transport::finishStop() {
  emit stopStarted();

  if (s_.playState == PlayState::Paused) engine_.run();
  engine_.stopAndClear();

  f_.position = 0;
  f_.duration = 0;
  f_.trackIndex = 0;
  f_.clearVideoSize();
  f_.inMainTitle = false;
  machine_.transition(PlayState::Stopped);

  emit refreshRequested();
  f_.playlistIndex = 1;
  emit stopFinished();

  // A disc is looked for again at the next play; files keep their kind and replay.
  if (isDiscKind(s_.sourceKind)) machine_.transition(SourceKind::None);
}

void Transport::stepFrame() {
  if ((s_.playState != PlayState::Playing && s_.playState != PlayState::Paused) || !s_.hasVideo)
    return;
  if (engine_.graphActive()) engine_.frameStep();
  machine_.transition(PlayState::Paused);
  emit refreshRequested();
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
      machine_.transition(direction == ScanDirection::Backward ? PlayState::FastBackward
                                                               : PlayState::FastForward);
    }
    (direction == ScanDirection::Backward ? menus_.fastBackwardTag : menus_.fastForwardTag) =
        fastScanTagForRate(rate);
  }
  emit refreshRequested();
  postOsdMessage(scanMessage(direction, rate));
}

void Transport::fastScan(ScanDirection direction, int tag) { scan(direction, tag / 10.0); }
void Transport::scanBackward() { scan(ScanDirection::Backward, s_.backwardRate); }
void Transport::scanForward() { scan(ScanDirection::Forward, s_.forwardRate); }

void Transport::stepSpeed(int commandTag) {
  f_.speedPermille = speedAfterCommand(s_.speedPermille, commandTag);
  menus_.speedPermille = s_.speedPermille;
  applySpeed();
}

void Transport::setSpeed(int permille) {
  f_.speedPermille = permille;
  applySpeed();
  menus_.speedPermille = permille;
}

void Transport::applySpeed() {
  engine_.setSpeedPermille(s_.speedPermille);
  postOsdMessage(speedMessage(s_.speedPermille));
  emit refreshRequested();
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
  f_.seekStep = stepSeconds;
  seekByStep();
}

void Transport::seekByStep() {
  seek(std::int64_t{s_.position} + s_.seekStep, DvdCommandFlag::None);
}

void Transport::jumpToMark(int tag) {
  switch (tag) {
    case 1: f_.jumpTarget = 1; break;
    case 2: f_.jumpTarget = static_cast<std::int32_t>(s_.duration / 2); break;
    case 3: f_.jumpTarget = static_cast<std::int32_t>(s_.duration - 10); break;
    default: return;
  }
  seekToJumpTarget();
}

void Transport::seekToJumpTarget() { seek(s_.jumpTarget, DvdCommandFlag::None); }

void Transport::seekTo(std::int64_t seconds) { seek(seconds, DvdCommandFlag::Flush); }

void Transport::askGoToTime() { emit goToTimeRequested(); }

void Transport::typeNumber(int n) {
  if (n <= 0) return;
  f_.pendingNumber = pendingNumberAfter(s_.pendingNumber, n);
  timers_.start(TimerEntry::CommitNumber);
}

void Transport::commitNumber() {
  const int number = s_.pendingNumber;
  // Committed numbers start afresh; otherwise a later key would add to an old "+10".
  f_.pendingNumber = 0;
  if (number <= 0) return;
  if (isDvdKind(s_.sourceKind)) {
    if (DvdNavigatorControl* nav = engine_.navigator())
      nav->playChapter(number, DvdCommandFlag::None);
  } else if (isDiscTrackKind(s_.sourceKind)) {
    if (sources_.trackCount() < number) return;
    restartAtTrack(number - 1);
  } else if (s_.sourceKind == SourceKind::PlaylistItem) {
    if (sources_.playlistCount() < number) return;
    restartAtEntry(number);
  }
}

void Transport::restartAtTrack(int trackIndex) {
  restartSequence();
  f_.trackIndex = trackIndex;
  sources_.startCurrentSource();
  emit trackSelected(s_.trackIndex);
}

void Transport::restartAtEntry(int playlistIndex) {
  restartSequence();
  f_.playlistIndex = playlistIndex;
  sources_.startCurrentSource();
  emit playlistEntrySelected(s_.playlistIndex);
}

void Transport::restartSequence() {
  emit restarting();
  if (s_.playState == PlayState::Paused) engine_.run();
  engine_.stopAndClear();
  machine_.transition(PlayState::Stopped);
  f_.position = 0;
  f_.duration = 0;
  f_.inMainTitle = false;
  f_.clearVideoSize();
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
        sources_.startCurrentSource();
      } else if (s_.playlistIndex >= sources_.playlistCount()) {
        stopAfterEnd();
      } else {
        restartSequence();
        ++f_.playlistIndex;
        sources_.startCurrentSource();
        emit playlistEntrySelected(s_.playlistIndex);
      }
      break;
    case SourceKind::SuperVideoCd:
    case SourceKind::VideoCd:
    case SourceKind::AudioCd:
      if (repeatItem) {
        restartSequence();
        sources_.startCurrentSource();
      } else if (s_.trackIndex < sources_.trackCount() - 1) {
        restartSequence();
        ++f_.trackIndex;
        sources_.startCurrentSource();
        emit trackSelected(s_.trackIndex);
      } else {
        stopAfterEnd();
      }
      break;
    default:
      // A DVD's end is left to its navigator.
      return;
  }
  emit refreshRequested();
}

void Transport::stopWithMessage() {
  if (pendingMessage_ > 0) emit messageRequested(pendingMessage_);
  stop();
}

}  // namespace kv::playback
