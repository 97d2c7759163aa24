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

  // The windows plug in here: the transport's hooks (refresh, dialogs, subtitles, panels), the
  // start's hooks and the status timers' hooks. Hooks left unset do nothing; the program without
  // windows (scripted runs) sets none.
  void setWindowHost(playback::TransportHost* host) { windowHost_ = host; }
  playback::MediaStarter::Hooks& startHooks() { return startHooks_; }
  status::StatusHooks& statusHooks() { return statusHooks_; }
  void setTickHooks(status::MainTickHooks* hooks) { tickHooks_.target = hooks; }

  // Codec registration (registerCodecs()) before the first source; later calls do nothing.
  void startUp();
  // The source the run was asked to play (the report's "source").
  void setRunSource(const QString& source) { facts_.source = source; }
  // A scripted start that found nothing to play: the run ends with `why` as its error.
  void failStart(const QString& why);
  // Whether a source has been started in this run.
  bool started() const { return started_; }
  // start(DriveIndex) of the current source, as the open commands ask for it.
  void startCurrentSource() { startPlay(); }
  // A start refused before the windows were up: the skin working folder goes, nothing is
  // written and shutDown() does nothing after it.
  void abandon();
  // Stops the graph, unregisterCodecs(), closes the settings stores, removes the skin working folder.
  // Safe to call twice.
  void shutDown();

  // True once the source has ended, failed to start or been stopped after playing.
  bool finished() const { return finished_; }
  RunFacts facts() const;

  playback::PlayerState& state() { return state_; }
  playback::FilterGraph& graph() { return graph_; }
  playback::Transport& transport() { return transport_; }
  playback::MediaStarter& starter() { return starter_; }
  status::StatusController& status() { return status_; }
  status::TimerList& timers() { return timers_; }

 signals:
  // The source is over (its end, a failed start, or a stop): --play-and-exit quits here.
  void sourceFinished();
  // A video frame reached the video window; queued to the UI thread.
  void frameArrived();

 private:
  // TransportHost: starting is ours, everything else is the windows'.
  void openAndStartCurrentSource() override;
  void startPlay() override;
  void refresh() override {
    if (windowHost_) windowHost_->refresh();
  }
  bool isFullScreen() const override { return windowHost_ && windowHost_->isFullScreen(); }
  void leaveFullScreen() override {
    if (windowHost_) windowHost_->leaveFullScreen();
  }
  void showGoToTimeDialog() override {
    if (windowHost_) windowHost_->showGoToTimeDialog();
  }
  void showMessage(int number) override {
    if (windowHost_) windowHost_->showMessage(number);
  }
  int trackCount() const override { return windowHost_ ? windowHost_->trackCount() : 0; }
  int playlistCount() const override { return windowHost_ ? windowHost_->playlistCount() : 0; }
  void selectTrackNode(int i) override {
    if (windowHost_) windowHost_->selectTrackNode(i);
  }
  void selectPlaylistNode(int i) override {
    if (windowHost_) windowHost_->selectPlaylistNode(i);
  }
  void resetCursorAndHotSpot() override {
    if (windowHost_) windowHost_->resetCursorAndHotSpot();
  }
  void clearSubtitleCue() override {
    if (windowHost_) windowHost_->clearSubtitleCue();
  }
  void clearSubtitleText() override {
    if (windowHost_) windowHost_->clearSubtitleText();
  }
  void clearLoadedSubtitles() override {
    if (windowHost_) windowHost_->clearLoadedSubtitles();
  }
  void deleteAllCaptures() override {
    if (windowHost_) windowHost_->deleteAllCaptures();
  }
  void resetCaptureCounter() override {
    if (windowHost_) windowHost_->resetCaptureCounter();
  }
  void saveResumeState() override {
    if (windowHost_) windowHost_->saveResumeState();
  }
  void setNavigationalSliders(int v) override {
    if (windowHost_) windowHost_->setNavigationalSliders(v);
  }
  void setSubtitlesActive(bool a) override {
    if (windowHost_) windowHost_->setSubtitlesActive(a);
  }
  void clearStreamMenus() override {
    if (windowHost_) windowHost_->clearStreamMenus();
  }
  void showSidePanel() override {
    if (windowHost_) windowHost_->showSidePanel();
  }

  // The main tick's hooks, forwarded to whatever the windows set.
  struct TickForwarder : status::MainTickHooks {
    status::MainTickHooks* target = nullptr;
    void setPositionClockEnabled(bool on) override {
      if (target) target->setPositionClockEnabled(on);
    }
    void durationShown() override {
      if (target) target->durationShown();
    }
    void nonDvdLoopCheck() override {
      if (target) target->nonDvdLoopCheck();
    }
    void subtitleStep() override {
      if (target) target->subtitleStep();
    }
    void osdUpdate() override {
      if (target) target->osdUpdate();
    }
  };
  static playback::MediaStarter::Hooks forwardStartHooks(PlayerCore* core);
  static status::StatusHooks forwardStatusHooks(PlayerCore* core);

  void onGraphComplete();
  void onGraphError(const QString& text);
  void sample();
  void noteFrame();
  double graphLengthSeconds() const;  // 0 when the graph does not know it
  void finish();
  void noteError(const QString& text);

  playback::TransportHost* windowHost_ = nullptr;
  playback::MediaStarter::Hooks startHooks_;
  status::StatusHooks statusHooks_;
  TickForwarder tickHooks_;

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
