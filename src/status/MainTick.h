#pragma once
// The main tick's order of work over the play-state record, as a function: keep Position and
// Duration of a non-DVD source current, ask for the loop checks and the subtitle step, and fill
// the displays of the control panel and the on-screen text.

#include "playback/PlayerState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace kv::status {

// What the control panel shows; each value goes to the named skin object and its "_U" twin.
struct StatusDisplays {
  QString durationText = QStringLiteral("00:00:00");  // "Time": Duration
  QString positionText = QStringLiteral("00:00:00");  // "Hms": Position
  QString titleText = QStringLiteral("00");           // "Title"
  QString chapterText = QStringLiteral("00");         // "Ch": chapter, track or entry
  int seekBar = 0;                                    // "Navigational": slider 0..200
  QString osdText;                                    // the on-screen text label
};

struct MainTickInput {
  bool graphActive = false;
  std::int64_t polledDurationSeconds = 0;                       // the duration poller's maximum
  std::function<std::optional<double>()> graphPositionSeconds;  // asked at most once per tick
  bool subtitlesLoaded = false;
  bool autoSrt = true;  // "Video"/"AutoSrt"
  bool showOsd = true;  // "Video"/"ShowOSD"
};

// What a tick asks of other subsystems, found in this order while it ran.
struct MainTickEvents {
  std::optional<bool> positionClock;  // switch the one-second position clock on or off
  bool durationShown = false;         // "Time" changed
  bool loopCheck = false;             // A-B and learning loops of a non-DVD source are due
  bool subtitleStep = false;          // the cue of Position is due
  bool osdChanged = false;            // the on-screen text changed
};

// The tick reads the record `s` and writes its `fields` (the same record).
MainTickEvents runMainTick(const playback::PlayerState& s, playback::PlayerFields& fields,
                           const MainTickInput& in, StatusDisplays& out);

}  // namespace kv::status
