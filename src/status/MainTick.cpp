#include "status/MainTick.h"

#include "status/TimeText.h"

#include <cmath>

namespace kv::status {

using namespace kv::playback;

MainTickEvents runMainTick(const PlayerState& s, PlayerFields& fields, const MainTickInput& in,
                           StatusDisplays& out) {
  MainTickEvents events;
  // 1. Non-DVD sources follow the graph.
  if (isNonDvdKind(s.sourceKind) && in.graphActive) {
    fields.duration = in.polledDurationSeconds;
    if (s.position < s.duration) {
      if (in.graphPositionSeconds) {
        if (const auto pos = in.graphPositionSeconds())
          fields.position = static_cast<std::int32_t>(std::nearbyint(*pos));
      }
    } else if (isClockedExtension(s.mediaExt)) {
      // No usable position: the one-second clock counts while playing.
      events.positionClock = in.graphActive && s.playState == PlayState::Playing;
    }
    if (s.duration != s.shownDuration) {
      out.durationText = hmsText(s.duration);
      fields.shownDuration = s.duration;
      events.durationShown = true;
    }
    events.loopCheck = true;
  }

  // 2. Subtitles, with the position just read.
  events.subtitleStep = in.subtitlesLoaded && in.autoSrt;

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
  if (!s.osdMessageActive) fields.osdText = in.showOsd ? hmsText(s.position) : QString();
  out.osdText = s.osdText;
  events.osdChanged = s.osdShownText != s.osdText;
  fields.osdShownText = s.osdText;
  return events;
}

}  // namespace kv::status
