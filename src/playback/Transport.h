#pragma once
// The transport commands: play, pause, stop, step, fast scan, speed, seeking, number keys and
// the end of a non-DVD stream. A state machine over PlayerState; the graph and the navigator
// are reached through PlaybackEngine, deferred work through the timer list, and everything
// that belongs to other subsystems (windows, subtitles, captures, lists) through TransportHost.
//
// PlayState transitions:
//   stopped  --Play1Click, source starts-->            playing
//   playing  --Pause / Play1Click-->                   paused
//   playing|paused --Step1Click (with video)-->        paused
//   paused|fast    --Play1Click-->                     playing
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
  virtual void openAndStartCurrentSource() {}  // Play1Click while stopped
  virtual void startPlay() {}                  // StartPlay(DriveIndex) of the current source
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

  void PostOsdMessage(const QString& text);
  void OsdMessageTimeout();  // timer entry 1

  void Play1Click();
  void Pause();
  void Stop1Click();
  void DeferredStop();  // timer entry 14
  void Step1Click();

  void FastScanClick(ScanDirection direction, int tag);  // N14X2Click / N14X1Click
  void ToBackward();
  void ToForward();

  void SpeedDownClick(int commandTag);  // SpeedDown 1, NormalSpeed 2, SpeedUp 3
  void N02X1Click(int permille);        // a speed radio item
  void SpeedUpdate();

  void Backward_5Click(int stepSeconds);  // every step item, with its signed tag
  void FixedPosition();
  void PositionAClick(int tag);  // 1 = A, 2 = B, 3 = C
  void PositionFixed();
  void SetPosTo(std::int64_t seconds);
  void SpecifiedTime1Click();

  void NumNavigational(int n);
  void CommitNumber();  // timer entry 4

  // The graph's completion event of a non-DVD source.
  void FilterGraphGraphComplete(bool repeatItem);
  // Timer entry 6: stop, after the language message when its number is above 0.
  void StopWithMessage();
  void setPendingMessage(int messageNumber) { pendingMessage_ = messageNumber; }

 private:
  void scan(ScanDirection direction, double rate);
  void seekTo(std::int64_t seconds, DvdCommandFlag flag);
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
