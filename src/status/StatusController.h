#pragma once
// Wires the timer list, the position clock and the duration poller to the transport and runs
// the main tick on the Qt event loop. Owned by the player core; UI thread only.

#include "playback/Transport.h"
#include "status/MainTick.h"
#include "status/PlaybackClocks.h"
#include "status/TimerList.h"
#include "subtitles/SubtitleCues.h"

#include <QObject>

namespace kv::status {

class StatusController : public QObject {
  Q_OBJECT
 public:
  // `timers` is the list the transport defers its work through; the controller binds its
  // entries to the transport's handlers.
  StatusController(playback::PlayerStateMachine& state, playback::PlaybackEngine& engine,
                   playback::Transport& transport, TimerList& timers, QObject* parent = nullptr);

  TimerList& timers() { return timers_; }
  PositionClock& positionClock() { return clock_; }
  DurationPoller& durationPoller() { return poller_; }
  const StatusDisplays& displays() const { return displays_; }

  // The cues the tick steps through when "Video"/"AutoSrt" is on; none: no subtitle step.
  void setSubtitles(const subtitles::SubtitleCues* cues) { cues_ = cues; }
  // The second entry 7 seeks back to after a graph rebuild.
  void setReSeekSecond(std::int64_t second) { reSeekSecond_ = second; }

  void mainTick();
  // A DVD title's length became known: the control panel's "Time" shows it.
  void showDuration();

 signals:
  // After each main tick, for the control panel and the on-screen display.
  void displaysChanged();
  // In the tick's order: the A-B and learning loops are due, the subtitle cue of Position is
  // due, the on-screen text changed.
  void loopCheckDue();
  void subtitleStepDue();
  void osdChanged();
  // Timer entry 12: the resume question of a DVD.
  void resumeQuestionDue();

 private:
  const playback::PlayerState& s_;
  playback::PlayerFields& f_;
  playback::PlaybackEngine& engine_;
  playback::Transport& transport_;
  TimerList& timers_;
  PositionClock clock_;
  DurationPoller poller_;
  StatusDisplays displays_;
  const subtitles::SubtitleCues* cues_ = nullptr;
  std::int64_t reSeekSecond_ = 0;
};

}  // namespace kv::status
