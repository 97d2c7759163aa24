#include "status/MainTick.h"

#include "status/TimeText.h"

#include <cmath>

namespace kv::status {

using namespace kv::playback;

void runMainTick(PlayerState& s, const MainTickInput& in, StatusDisplays& out, MainTickHooks& hooks) {
  // 1. Non-DVD sources follow the graph.
  if (isNonDvdKind(s.SourceKind) && in.graphActive) {
    s.Duration = in.polledDurationSeconds;
    if (s.Position < s.Duration) {
      if (in.graphPositionSeconds) {
        if (const auto pos = in.graphPositionSeconds())
          s.Position = static_cast<std::int32_t>(std::nearbyint(*pos));
      }
    } else if (isClockedExtension(s.MediaExt)) {
      // No usable position: the one-second clock counts while playing.
      hooks.setPositionClockEnabled(in.graphActive && s.PlayState == psPlaying);
    }
    if (s.Duration != s.ShownDuration) {
      out.Time = hmsText(s.Duration);
      s.ShownDuration = s.Duration;
      hooks.durationShown();
    }
    hooks.nonDvdLoopCheck();
  }

  // 2. Subtitles, with the position just read.
  if (in.subtitlesLoaded && in.autoSrt) hooks.subtitleStep();

  // 3. Position, every tick.
  out.Hms = hmsText(s.Position);

  // 4. Title and chapter.
  if (isDvdKind(s.SourceKind)) {
    out.Title = twoDigits(s.Title);
    out.Ch = twoDigits(s.Chapter);
  } else if (isDiscTrackKind(s.SourceKind)) {
    out.Title = QStringLiteral("01");
    out.Ch = twoDigits(std::int64_t{s.TrackIndex} + 1);
  } else if (s.SourceKind == skPlaylistItem) {
    out.Title = QStringLiteral("01");
    out.Ch = twoDigits(s.PlaylistIndex);
  }

  // 5. Slider, unless the user holds it.
  if (s.Position > 0 && s.Duration > 0 && !s.SliderHeld)
    out.Navigational = sliderValue(s.Position, s.Duration);

  // 6. On-screen text: the time between messages.
  if (!s.OsdMessageActive) s.OsdText = in.showOsd ? hmsText(s.Position) : QString();
  out.OsdLabel = s.OsdText;
  if (s.OsdShownText != s.OsdText) hooks.osdUpdate();
  s.OsdShownText = s.OsdText;
}

}  // namespace kv::status
