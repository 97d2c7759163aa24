#include "status/MainTick.h"

#include "status/TimeText.h"

#include <cmath>

namespace kv::status {

using namespace kv::playback;

void runMainTick(PlayerState& s, const MainTickInput& in, StatusDisplays& out, MainTickHooks& hooks) {
  // 1. Non-DVD sources follow the graph.
  if (isNonDvdKind(s.sourceKind) && in.graphActive) {
    s.duration = in.polledDurationSeconds;
    if (s.position < s.duration) {
      if (in.graphPositionSeconds) {
        if (const auto pos = in.graphPositionSeconds())
          s.position = static_cast<std::int32_t>(std::nearbyint(*pos));
      }
    } else if (isClockedExtension(s.mediaExt)) {
      // No usable position: the one-second clock counts while playing.
      hooks.setPositionClockEnabled(in.graphActive && s.playState == PlayState::Playing);
    }
    if (s.duration != s.shownDuration) {
      out.durationText = hmsText(s.duration);
      s.shownDuration = s.duration;
      hooks.durationShown();
    }
    hooks.nonDvdLoopCheck();
  }

  // 2. Subtitles, with the position just read.
  if (in.subtitlesLoaded && in.autoSrt) hooks.subtitleStep();

  // 3. Position, every tick.
  out.positionText = hmsText(s.position);

  // 4. Title and chapter.
  if (isDvdKind(s.sourceKind)) {
    out.titleText = twoDigits(s.title);
    out.chapterText = twoDigits(s.chapter);
  } else if (isDiscTrackKind(s.sourceKind)) {
    out.titleText = QStringLiteral("01");
    out.chapterText = twoDigits(std::int64_t{s.trackIndex} + 1);
  } else if (s.sourceKind == SourceKind::PlaylistItem) {
    out.titleText = QStringLiteral("01");
    out.chapterText = twoDigits(s.playlistIndex);
  }

  // 5. Slider, unless the user holds it.
  if (s.position > 0 && s.duration > 0 && !s.sliderHeld)
    out.seekBar = sliderValue(s.position, s.duration);

  // 6. On-screen text: the time between messages.
  if (!s.osdMessageActive) s.osdText = in.showOsd ? hmsText(s.position) : QString();
  out.osdText = s.osdText;
  if (s.osdShownText != s.osdText) hooks.osdUpdate();
  s.osdShownText = s.osdText;
}

}  // namespace kv::status
