#pragma once
// Wires the timer list, the position clock and the duration poller to the transport and runs
// the main tick on the Qt event loop. Owned by the main window; UI thread only.

#include "playback/Transport.h"
#include "status/MainTick.h"
#include "status/PlaybackClocks.h"
#include "status/TimerList.h"

#include <QObject>

#include <functional>

namespace kv::status {

// Work of other subsystems that the timers call.
struct StatusHooks {
  MainTickHooks* tick = nullptr;              // loop checks, subtitles, OSD update
  std::function<bool()> subtitlesLoaded;      // a subtitle file is loaded
  std::function<void()> resumeQuestion;       // entry 12
  std::function<void()> clearSubtitleText;    // entry 15
  std::function<void()> recordPlaylistEntry;  // entry 15, playlist kind
};

class StatusController : public QObject {
  Q_OBJECT
 public:
  using Hooks = StatusHooks;

  // `timers` is the list the transport defers its work through; the controller binds its
  // entries to the transport's handlers.
  StatusController(playback::PlayerState& state, playback::PlaybackEngine& engine,
                   playback::Transport& transport, TimerList& timers, Hooks hooks = {},
                   QObject* parent = nullptr);

  TimerList& timers() { return timers_; }
  PositionClock& positionClock() { return clock_; }
  DurationPoller& durationPoller() { return poller_; }
  const StatusDisplays& displays() const { return displays_; }

  // The second entry 7 seeks back to after a graph rebuild.
  void setReSeekSecond(std::int64_t second) { reSeekSecond_ = second; }

  void mainTick();

 signals:
  // After each main tick, for the control panel and the on-screen display.
  void displaysChanged();

 private:
  class ClockHooks;
  playback::PlayerState& s_;
  playback::PlaybackEngine& engine_;
  playback::Transport& transport_;
  Hooks hooks_;
  TimerList& timers_;
  PositionClock clock_;
  DurationPoller poller_;
  StatusDisplays displays_;
  std::int64_t reSeekSecond_ = 0;
};

}  // namespace kv::status
