#pragma once
// Where a DVD's main title was left: saved in the disc's resume file ("ST<id>.Bmk" in the
// bookmark folder, a bookmark's compound format) at a stop or exit inside the main title,
// offered back when the disc starts again ("Player"/"AutoState": 1 ask, 2 never, 3 always), and
// deleted when the disc's program ends. Qt Core; UI thread.

#include "core/UserPrompts.h"
#include "platform/Result.h"
#include "playback/FilterGraph.h"
#include "playback/PlayerState.h"

#include <QObject>

namespace kv::marks {

class ResumeState : public QObject {
  Q_OBJECT
 public:
  ResumeState(const playback::PlayerState& state, playback::FilterGraph& graph,
              QObject* parent = nullptr);

  // The resume file of the disc that plays.
  QString filePath() const;
  // At a stop (before the graph goes) and at exit: the navigator's state, when a DVD's main
  // title plays.
  void save();
  // The disc's program ended: nothing to resume.
  void discard();
  // After a DVD started: when a resume file exists, ask (or not) and restore. `prompts` may be
  // null (scripted runs): then nothing is asked and playback starts from the beginning.
  void offer(core::UserPrompts* prompts);

 signals:
  // The resume file could not be written (a message for the user).
  void problem(const QString& why);

 private:
  Result<> restore();

  const playback::PlayerState& s_;
  playback::FilterGraph& graph_;
};

}  // namespace kv::marks
