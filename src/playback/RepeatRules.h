#pragma once
// The repeat modes and where they send playback: repeat title or chapter of a DVD (checked at
// every navigator event), repeat the item of other sources (at the end of its stream), A-B
// between two marked seconds and the learning mode over 5, 10, 15 or 20 seconds (both checked
// at every navigator event on a DVD, at every main tick elsewhere). Platform-free.

#include "playback/PlayerState.h"

#include <optional>

namespace kv::playback {

enum class RepeatMode { Off, Title, Chapter, AB, Learning5, Learning10, Learning15, Learning20 };

// What the repeat items show and where the loops are.
struct RepeatState {
  RepeatMode mode = RepeatMode::Off;
  bool pointASet = false;  // `SetA1` ticked: `SetB1` usable
  bool pointBSet = false;  // `SetB1` ticked: `ABRepeat1` and `ClearABPoint1` usable
};

// The learning stretch's length in seconds; 0 for the other modes.
int learningSeconds(RepeatMode mode);

// Where a DVD goes now: a chapter of the title, or a second of it; empty: nowhere.
struct DvdLoopJump {
  int chapter = 0;           // > 0: play this chapter
  std::int64_t second = -1;  // >= 0: play at this second
};
// The DVD loop check at a navigator event. Keeps `PreviousChapter` of `fields` current.
std::optional<DvdLoopJump> dvdLoopJump(const PlayerState& s, PlayerFields& fields, RepeatMode mode);
// The second a non-DVD source seeks back to at a main tick; empty: none.
std::optional<std::int64_t> loopSeekTarget(const PlayerState& s, RepeatMode mode);

}  // namespace kv::playback
