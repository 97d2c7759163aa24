#include "playback/RepeatRules.h"

namespace kv::playback {

int learningSeconds(RepeatMode mode) {
  switch (mode) {
    case RepeatMode::Learning5: return 5;
    case RepeatMode::Learning10: return 10;
    case RepeatMode::Learning15: return 15;
    case RepeatMode::Learning20: return 20;
    default: return 0;
  }
}

namespace {
// A-B needs both marks, A before B (a mark of 0 counts as unset).
bool abLoopDue(const PlayerState& s) {
  return s.pointB > 0 && s.pointA > 0 && s.pointA < s.pointB && s.position >= s.pointB;
}
}  // namespace

std::optional<DvdLoopJump> dvdLoopJump(const PlayerState& s, PlayerFields& fields,
                                       RepeatMode mode) {
  std::optional<DvdLoopJump> jump;
  // The title restarts one second before its end.
  if (mode == RepeatMode::Title && s.duration > 0 && s.duration - 1 == s.position)
    jump = DvdLoopJump{1, -1};
  // Moving on into a later chapter goes back to the one just left.
  if (mode == RepeatMode::Chapter && s.previousChapter > 0 && s.previousChapter < s.chapter)
    jump = DvdLoopJump{s.previousChapter, -1};
  if (s.previousChapter != s.chapter) fields.previousChapter = s.chapter;
  if (mode == RepeatMode::AB && abLoopDue(s)) jump = DvdLoopJump{0, s.pointA};
  if (const int n = learningSeconds(mode); n > 0 && s.position >= s.learningStart + n)
    jump = DvdLoopJump{0, s.learningStart};
  return jump;
}

std::optional<std::int64_t> loopSeekTarget(const PlayerState& s, RepeatMode mode) {
  if (mode == RepeatMode::AB && abLoopDue(s)) return s.pointA;
  // Strictly past the stretch here, where a DVD's check takes its last second.
  if (const int n = learningSeconds(mode); n > 0 && s.position > s.learningStart + n)
    return s.learningStart;
  return std::nullopt;
}

}  // namespace kv::playback
