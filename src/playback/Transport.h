#pragma once
// The transport commands: play, pause, stop, step, fast scan, speed, seeking, number keys and
// the end of a non-DVD stream. A state machine over PlayerState; the graph and the navigator
// are reached through PlaybackEngine, deferred work through the timer list, and everything
// that belongs to other subsystems (windows, subtitles, captures, lists) through TransportHost.
//
// PlayState transitions:
//   stopped  --playPause, source starts-->            playing
//   playing  --Pause / playPause-->                   paused
//   playing|paused --stepFrame (with video)-->        paused
//   paused|fast    --playPause-->                     playing
//   playing|fast (DVD, Chapter > 0) --scan item-->     fast backward / fast forward
//   any but stopped --DeferredStop-->                  stopped
//   any --track/entry restart-->                       stopped, then playing on success

#include "playback/PlaybackEngine.h"
#include "playback/PlayerState.h"
#include "playback/TransportTables.h"

#include <QString>

namespace kv::playback {

// What the transport asks of the rest of the player. Every hook has a harmless default so a
// host overrides only what it has.
class TransportHost {
 public:
  virtual ~TransportHost() = default;
  virtual void refresh() {}                    // PlayScan
  virtual void openAndStartCurrentSource() {}  // playPause while stopped
  virtual void startPlay() {}                  // start(DriveIndex) of the current source
  virtual bool isFullScreen() const { return false; }
  virtual void leaveFullScreen() {}
  virtual void showGoToTimeDialog() {}
  virtual void showMessage(int /*messageNumber*/) {}  // warning box of a language message
  virtual int trackCount() const { return 0; }
  virtual int playlistCount() const { return 0; }
  virtual void selectTrackNode(int /*trackIndex*/) {}
  virtual void selectPlaylistNode(int /*playlistIndex*/) {}
  // The pieces of DeferredStop and the restart sequence that belong to other subsystems.
  virtual void resetCursorAndHotSpot() {}
  virtual void clearSubtitleCue() {}
  virtual void clearSubtitleText() {}
  virtual void clearLoadedSubtitles() {}
  virtual void deleteAllCaptures() {}
  virtual void resetCaptureCounter() {}
  virtual void saveResumeState() {}
  virtual void setNavigationalSliders(int /*value*/) {}
  virtual void setSubtitlesActive(bool /*active*/) {}
  virtual void clearStreamMenus() {}
  virtual void showSidePanel() {}
};

// Check marks of the fast-scan and speed submenus (radio groups), held as values.
struct TransportMenuState {
  int fastBackwardTag = 0;  // checked backward item's tag, 0 = none
  int fastForwardTag = 0;
  int speedPermille = 1000;  // checked speed item
};

class Transport {
 public:
  Transport(PlayerState& state, PlaybackEngine& engine, DeferredTimers& timers,
            TransportHost& host);

  const TransportMenuState& menus() const { return menus_; }

  void postOsdMessage(const QString& text);
  void endOsdMessage();  // timer entry 1

  void playPause();
  void pause();
  void stop();
  void finishStop();  // timer entry 14
  void stepFrame();

  void fastScan(ScanDirection direction, int tag);  // N14X2Click / N14X1Click
  void scanBackward();
  void scanForward();

  void stepSpeed(int commandTag);  // SpeedDown 1, NormalSpeed 2, SpeedUp 3
  void setSpeed(int permille);        // a speed radio item
  void applySpeed();

  void seekBy(int stepSeconds);  // every step item, with its signed tag
  void seekByStep();
  void jumpToMark(int tag);  // 1 = A, 2 = B, 3 = C
  void seekToJumpTarget();
  void seekTo(std::int64_t seconds);
  void askGoToTime();

  void typeNumber(int n);
  void commitNumber();  // timer entry 4

  // The graph's completion event of a non-DVD source.
  void onStreamEnd(bool repeatItem);
  // Timer entry 6: stop, after the language message when its number is above 0.
  void stopWithMessage();
  void setPendingMessage(int messageNumber) { pendingMessage_ = messageNumber; }

 private:
  void scan(ScanDirection direction, double rate);
  void seek(std::int64_t seconds, DvdCommandFlag flag);
  void restartSequence();
  void stopAfterEnd();

  PlayerState& s_;
  PlaybackEngine& engine_;
  DeferredTimers& timers_;
  TransportHost& host_;
  TransportMenuState menus_;
  int pendingMessage_ = 0;
};

}  // namespace kv::playback
