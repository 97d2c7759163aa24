#pragma once
// The fixed menus of the transport: fast-scan rates, speed items and seek steps, and the
// arithmetic the commands share (seek targets, DVD time codes, number keys, OSD texts).

#include "playback/PlaybackEngine.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace kv::playback {

enum class ScanDirection { Backward, Forward };

// One rate of the fast-scan submenus; the rate is Tag / 10 ("1/4 X" is 0.2, not 0.25). The
// "1 X" items are the play command and have no tag.
struct FastScanItem {
  const char* caption;       // fixed text, not a language line
  const char* backwardName;  // objectName in the FastBackward1 submenu
  const char* forwardName;   // objectName in the FastForward1 submenu
  int tag;                   // 0: the "1 X" item
};
std::span<const FastScanItem> fastScanItems();
// The caption as shown in the given submenu (the backward "8 X" item has five trailing blanks).
QString fastScanCaption(const FastScanItem& item, ScanDirection direction);
// The tag of the item whose rate equals `rate`, 0 when none does.
int fastScanTagForRate(double rate);

// The radio items of the speed submenu; Tag is the speed in thousandths.
struct SpeedItem {
  const char* name;
  const char* caption;
  int permille;
};
std::span<const SpeedItem> speedItems();
inline constexpr int kMinSpeedPermille = 200;
inline constexpr int kMaxSpeedPermille = 2000;
inline constexpr int kSpeedStepPermille = 100;
// SpeedDown (1), NormalSpeed (2), SpeedUp (3) applied to a speed.
int speedAfterCommand(int permille, int commandTag);

// The step items of the seek submenu, each signed by its direction; the magnitude comes from a
// "NormalSet" key so the hot keys and the menu use the same configured step.
struct SeekStepItem {
  const char* backwardName;
  const char* forwardName;
  const char* settingKey;  // section "NormalSet"
  int defaultSeconds;
};
std::span<const SeekStepItem> seekStepItems();

// The graph position (ns) for second `s` of a stream whose whole-second duration is
// `durationSeconds` and whose graph duration is `graphDurationNs`: s x graph / seconds, rounded
// to nearest with ties to even. Without a usable duration the second is taken as stream time.
// The result is kept inside 0 .. graph duration.
std::int64_t seekTargetNs(std::int64_t seconds, std::optional<std::int64_t> graphDurationNs,
                          std::int64_t durationSeconds);

// The navigator time code for a second (frames 1; negative seconds are the start).
DvdTimeCode dvdTimeCodeOf(std::int64_t seconds);

// The go-to-time target, or nullopt when it lies beyond the duration.
std::optional<std::int64_t> goToTimeTarget(int hours, int minutes, int seconds,
                                           std::int64_t duration);

// The number typed so far after one more number key (1..9, or 10 for "+10"); n <= 0 is ignored.
int pendingNumberAfter(int pending, int n);

// OSD texts of the transport.
QString scanMessage(ScanDirection direction, double rate);  // "Forward: 16X"
QString speedMessage(int permille);                         // "PlayBack Speed: 1.0 X"

}  // namespace kv::playback
