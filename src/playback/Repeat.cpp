#include "playback/Repeat.h"

#include "playback/TransportTables.h"

namespace kv::playback {

Repeat::Repeat(PlayerStateMachine& state, PlaybackEngine& engine, Transport& transport,
               QObject* parent)
    : QObject(parent),
      s_(state.state()),
      f_(state.fields()),
      engine_(engine),
      transport_(transport) {}

void Repeat::choose(RepeatMode mode) {
  if (mode == RepeatMode::Off) {
    f_.learningStart = 0;
    clearMarks();
  }
  if (learningSeconds(mode) > 0) f_.learningStart = s_.position;
  repeat_.mode = mode;
  emit changed();
}

void Repeat::markA() {
  f_.pointA = s_.position;
  repeat_.pointASet = true;
  emit changed();
}

void Repeat::markB() {
  if (!repeat_.pointASet) return;
  f_.pointB = s_.position;
  repeat_.pointBSet = true;
  emit changed();
}

void Repeat::clearMarks() {
  f_.pointA = f_.pointB = 0;
  repeat_.pointASet = repeat_.pointBSet = false;
  if (repeat_.mode == RepeatMode::AB) repeat_.mode = RepeatMode::Off;
  emit changed();
}

void Repeat::checkDvd() {
  if (!isDvdKind(s_.sourceKind)) return;
  const std::optional<DvdLoopJump> jump = dvdLoopJump(s_, f_, repeat_.mode);
  DvdNavigatorControl* nav = engine_.graphActive() ? engine_.navigator() : nullptr;
  if (!jump || !nav) return;
  // A refused jump is tried again at the next event: the condition still holds.
  if (jump->chapter > 0)
    nav->playChapter(jump->chapter, DvdCommandFlag::None);
  else
    nav->playAtTime(dvdTimeCodeOf(jump->second), DvdCommandFlag::None);
}

void Repeat::checkAtTick() {
  if (!engine_.graphActive()) return;
  if (const auto target = loopSeekTarget(s_, repeat_.mode)) transport_.seekTo(*target);
}

void Repeat::onStreamEnd() { transport_.onStreamEnd(repeat_.mode == RepeatMode::Chapter); }

}  // namespace kv::playback
