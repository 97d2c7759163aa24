#include "playback/PlayerState.h"

#include "playback/Logging.h"

#include <algorithm>

namespace kv::playback {

namespace {
using enum PlayState;
// clang-format off
constexpr PlayStateTransition kTable[] = {
  {Stopped,      Playing,      "a source starts"},
  {Playing,      Paused,       "pause, play or a frame step"},
  {Paused,       Playing,      "play"},
  {Playing,      FastBackward, "a scan rate (DVD)"},
  {Playing,      FastForward,  "a scan rate (DVD)"},
  {FastBackward, FastForward,  "a scan rate (DVD)"},
  {FastForward,  FastBackward, "a scan rate (DVD)"},
  {FastBackward, Playing,      "play"},
  {FastForward,  Playing,      "play"},
  {Playing,      Stopped,      "stop, the end, a restart or another source"},
  {Paused,       Stopped,      "stop, a restart or another source"},
  {FastBackward, Stopped,      "stop, a restart or another source"},
  {FastForward,  Stopped,      "stop, a restart or another source"},
};
// clang-format on
constexpr const char* kNames[] = {"stopped", "playing", "paused", "fast backward", "fast forward"};
}  // namespace

std::span<const PlayStateTransition> playStateTable() { return kTable; }

bool isAllowedTransition(PlayState from, PlayState to) {
  if (from == to) return true;
  return std::any_of(std::begin(kTable), std::end(kTable),
                     [&](const PlayStateTransition& t) { return t.from == from && t.to == to; });
}

const char* playStateName(PlayState state) {
  const auto i = std::size_t(state);
  return i < std::size(kNames) ? kNames[i] : "?";
}

bool PlayerStateMachine::transition(PlayState to) {
  const PlayState from = state_.playState;
  if (from == to) return true;
  if (!isAllowedTransition(from, to)) {
    qCWarning(lcPlayback) << "refused play-state change from" << playStateName(from) << "to"
                          << playStateName(to);
    return false;
  }
  state_.playState = to;
  emit playStateChanged(from, to);
  return true;
}

void PlayerStateMachine::transition(SourceKind to) {
  const SourceKind from = state_.sourceKind;
  if (from == to) return;
  state_.sourceKind = to;
  emit sourceKindChanged(from, to);
}

bool isClockedExtension(QStringView mediaExt) {
  for (const char* ext : ClockedExtensions)
    if (mediaExt == QLatin1String(ext)) return true;
  return false;
}

}  // namespace kv::playback
