#pragma once
// The repeat mode the user chose (`Repeat1` and its control-panel twin, the hot keys) and the
// loops it makes: on a DVD at every navigator event, elsewhere at every main tick and at the end
// of a stream. Nothing of it is stored: every start of the program begins with repeat off.
// Qt Core; UI thread.

#include "playback/PlaybackEngine.h"
#include "playback/PlayerState.h"
#include "playback/RepeatRules.h"
#include "playback/Transport.h"

#include <QObject>

namespace kv::playback {

class Repeat : public QObject {
  Q_OBJECT
 public:
  Repeat(PlayerStateMachine& state, PlaybackEngine& engine, Transport& transport,
         QObject* parent = nullptr);

  const RepeatState& state() const { return repeat_; }

  // A mode item. Off also clears the marks; a learning item starts its stretch here (again when
  // chosen again).
  void choose(RepeatMode mode);
  void markA();
  void markB();  // B is not compared with A here: a B before A never loops
  void clearMarks();

  // The loop checks: after a navigator event, at a main tick (non-DVD sources).
  void checkDvd();
  void checkAtTick();
  // The end of a non-DVD stream: repeat the item, advance or stop.
  void onStreamEnd();

 signals:
  void changed();

 private:
  const PlayerState& s_;
  PlayerFields& f_;
  PlaybackEngine& engine_;
  Transport& transport_;
  RepeatState repeat_;
};

}  // namespace kv::playback
