#pragma once
// The player core as the program runs it: PlayerState, the filter graph, the transport, the
// timer list with its status controller, and the start of a source, wired together the way the
// main window will own them. Start-up registers our codecs; shutdown stops the graph,
// unregisters them, closes the settings stores and removes the skin working folder.
// Qt Core only: the window that shows the frames sits outside (see VideoView).

#include "app/RunReport.h"
#include "media/CodecRegistry.h"
#include "playback/FilterGraph.h"
#include "playback/PlayerState.h"
#include "playback/StartPlay.h"
#include "playback/Transport.h"
#include "status/StatusController.h"
#include "status/TimerList.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

namespace kv::app {

class PlayerCore : public QObject, private playback::TransportHost {
  Q_OBJECT
 public:
  explicit PlayerCore(QObject* parent = nullptr);
  ~PlayerCore() override;

  // Codec registration (RegCode(1)); call once before the first source.
  void startUp();
  // The automatic play of a command-line argument: an existing .IFO file plays as a DVD
  // folder, another existing file as a media file. False (and the error noted) when the
  // argument names nothing that can play.
  bool playArgument(const QString& argument);
  // The automatic play of start-up: `argument` through timer entry 8 (880 ms, once the window
  // is up), or on the next turn of the event loop when `atOnce` (scripted runs).
  void scheduleAutomaticPlay(const QString& argument, bool atOnce);
  // Stops the graph, RegCode(0), closes the settings stores, removes the skin working folder.
  // Safe to call twice.
  void shutDown();

  // True once the source has ended, failed to start or been stopped after playing.
  bool finished() const { return finished_; }
  RunFacts facts() const;

  playback::PlayerState& state() { return state_; }
  playback::FilterGraph& graph() { return graph_; }
  playback::Transport& transport() { return transport_; }

 signals:
  // The source is over (its end, a failed start, or a stop): --play-and-exit quits here.
  void sourceFinished();
  // A video frame reached the video window; queued to the UI thread.
  void frameArrived();

 private:
  // TransportHost
  void openAndStartCurrentSource() override { startPlay(); }
  void startPlay() override;

  void onGraphComplete();
  void onGraphError(const QString& text);
  void sample();
  void noteFrame();
  void finish();
  void noteError(const QString& text);

  playback::PlayerState state_;
  playback::FilterGraph graph_;
  status::TimerList timers_;
  playback::Transport transport_;
  playback::MediaStarter starter_;
  status::StatusController status_;
  std::unique_ptr<media::CodecRegistry> codecs_;
  QTimer endWatch_;

  RunFacts facts_;
  bool finished_ = false;
  bool started_ = false;
  bool shutDown_ = false;
  std::atomic<bool> frameSeen_{false};
  std::atomic<double> firstFrameMs_{-1};
  std::atomic<bool> framePending_{false};
};

}  // namespace kv::app
