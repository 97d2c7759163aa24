#pragma once
// What a run of the player did, for scripts (--play-and-exit, --report): it watches the core's
// start, graph and frames and samples the record while a source plays. Qt Core only.

#include "app/RunReport.h"
#include "playback/MediaStarter.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace kv::core {
class PlayerCore;
}

namespace kv::app {

class RunWatch : public QObject {
  Q_OBJECT
 public:
  explicit RunWatch(core::PlayerCore& core, QObject* parent = nullptr);

  // The source the run was asked to play (the report's "source").
  void setRunSource(const QString& source) { facts_.source = source; }
  // A scripted start that found nothing to play: the run ends with `why` as its error.
  void failStart(const QString& why);
  // Whether a source has been started in this run.
  bool started() const { return started_; }
  // True once the source has ended, failed to start or been stopped after playing.
  bool finished() const { return finished_; }
  RunFacts facts() const;

 signals:
  // The source is over (its end, a failed start, or a stop): --play-and-exit quits here.
  void sourceFinished();

 private:
  void onStarted(const playback::StartReport& report);
  QString startedSource() const;  // what is playing: a path, or a drive's name
  void onGraphComplete();
  void sample();
  void noteFrame();
  double graphLengthSeconds() const;  // 0 when the graph does not know it
  void finish();
  void noteError(const QString& text);

  core::PlayerCore& core_;
  QTimer sampling_;
  RunFacts facts_;
  bool finished_ = false;
  bool started_ = false;
};

}  // namespace kv::app
