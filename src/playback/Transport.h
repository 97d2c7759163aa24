#pragma once
// The transport commands: play, pause, stop, step, fast scan, speed, seeking, number keys and
// the end of a non-DVD stream. Its play states follow the state table of PlayerStateMachine;
// the graph and the navigator are reached through PlaybackEngine, deferred work through the
// timer list, the start of a source through SourceStarter, and what other subsystems do
// around a command (windows, subtitles, captures, lists) follows its signals.
//
// PlayState transitions:
//   stopped  --playPause, source starts-->            playing
//   playing  --Pause / playPause-->                   paused
//   playing|paused --stepFrame (with video)-->        paused
//   paused|fast    --playPause-->                     playing
//   playing|fast (DVD, Chapter > 0) --scan item-->     fast backward / fast forward
//   any but stopped --stop, then finishStop-->         stopped
//   any --track/entry restart-->                       stopped, then playing on success

#include "playback/PlaybackEngine.h"
#include "playback/PlayerState.h"
#include "playback/SourceStarter.h"
#include "playback/TransportTables.h"

#include <QObject>
#include <QString>

namespace kv::playback {

// Check marks of the fast-scan and speed submenus (radio groups), held as values.
struct TransportMenuState {
  int fastBackwardTag = 0;  // checked backward item's tag, 0 = none
  int fastForwardTag = 0;
  int speedPermille = 1000;  // checked speed item
};

// Shows a transient text on the on-screen display for "Video"/"OSDHide" seconds (timer
// entry 1 ends it).
void postOsdMessage(PlayerFields& fields, DeferredTimers& timers, const QString& text);

class Transport : public QObject {
  Q_OBJECT
 public:
  Transport(PlayerStateMachine& state, PlaybackEngine& engine, DeferredTimers& timers,
            SourceStarter& sources, QObject* parent = nullptr);

  const TransportMenuState& menus() const { return menus_; }

  void postOsdMessage(const QString& text);
  void endOsdMessage();  // timer entry 1

  void playPause();
  void pause();
  void stop();
  void finishStop();  // timer entry 14
  void stepFrame();

  void fastScan(ScanDirection direction, int tag);  // a rate item: tag = rate x 10
  void scanBackward();
  void scanForward();

  void stepSpeed(int commandTag);  // SpeedDown 1, NormalSpeed 2, SpeedUp 3
  void setSpeed(int permille);     // a speed radio item
  void applySpeed();

  void seekBy(int stepSeconds);  // every step item, with its signed tag
  void seekByStep();
  void jumpToMark(int tag);  // 1 = A, 2 = B, 3 = C
  void seekToJumpTarget();
  void seekTo(std::int64_t seconds);
  void askGoToTime();

  void typeNumber(int n);
  void commitNumber();  // timer entry 4
  // The source again from a track (0-based) or a playlist entry (1-based).
  void restartAtTrack(int trackIndex);
  void restartAtEntry(int playlistIndex);

  // The graph's completion event of a non-DVD source.
  void onStreamEnd(bool repeatItem);
  // Timer entry 6: stop, after the language message when its number is above 0.
  void stopWithMessage();
  void setPendingMessage(int messageNumber) { pendingMessage_ = messageNumber; }

 signals:
  // The control states are due again (the refresh).
  void refreshRequested();
  // A stop leaves full screen first.
  void leaveFullScreenRequested();
  // The go-to-time command: the user picks the second.
  void goToTimeRequested();
  // A warning box with a message of the language's table.
  void messageRequested(int messageNumber);
  // The chapter list or the playlist marks the part that now plays.
  void trackSelected(int trackIndex);
  void playlistEntrySelected(int playlistIndex);
  // The deferred stop: before the graph goes (cursor, subtitle cue and text, captures, resume
  // state), and once the player is stopped (seek bars, subtitles, stream menus, side panel).
  void stopStarted();
  void stopFinished();
  // A track, entry or file restarts: the graph goes, the subtitle text and cursor reset.
  void restarting();

 private:
  void scan(ScanDirection direction, double rate);
  void seek(std::int64_t seconds, DvdCommandFlag flag);
  void restartSequence();
  void stopAfterEnd();

  const PlayerState& s_;
  PlayerStateMachine& machine_;
  PlayerFields& f_;
  PlaybackEngine& engine_;
  DeferredTimers& timers_;
  SourceStarter& sources_;
  TransportMenuState menus_;
  int pendingMessage_ = 0;
};

}  // namespace kv::playback
