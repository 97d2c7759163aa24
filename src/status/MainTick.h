#pragma once
// The main tick's order of work over PlayerState, as a function: keep Position and Duration of a
// non-DVD source current, run the loop checks and the subtitle step, and fill the displays of
// the control panel and the on-screen text.

#include "playback/PlayerState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace kv::status {

// What the control panel shows; each value goes to the named skin object and its "_U" twin.
struct StatusDisplays {
  QString durationText = QStringLiteral("00:00:00");  // "Time": Duration
  QString positionText = QStringLiteral("00:00:00");   // "Hms": Position
  QString titleText = QStringLiteral("00");       // "Title"
  QString chapterText = QStringLiteral("00");          // "Ch": chapter, track or entry
  int seekBar = 0;                       // "Navigational": slider 0..200
  QString osdText;                           // the on-screen text label
};

struct MainTickInput {
  bool graphActive = false;
  std::int64_t polledDurationSeconds = 0;                       // the duration poller's maximum
  std::function<std::optional<double>()> graphPositionSeconds;  // asked at most once per tick
  bool subtitlesLoaded = false;
  bool autoSrt = true;  // "Video"/"AutoSrt"
  bool showOsd = true;  // "Video"/"ShowOSD"
};

// The work of other subsystems the tick calls in its place in the order.
class MainTickHooks {
 public:
  virtual ~MainTickHooks() = default;
  virtual void setPositionClockEnabled(bool /*enabled*/) {}
  virtual void durationShown() {}    // "Time" changed
  virtual void nonDvdLoopCheck() {}  // A-B and learning loops of a non-DVD source
  virtual void subtitleStep() {}     // the cue of Position
  virtual void osdUpdate() {}        // the on-screen text changed
};

void runMainTick(playback::PlayerState& s, const MainTickInput& in, StatusDisplays& out,
              MainTickHooks& hooks);

}  // namespace kv::status
