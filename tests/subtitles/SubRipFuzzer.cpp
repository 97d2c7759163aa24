// libFuzzer entry: any bytes must read without a crash, hang or out-of-bounds access, every cue
// found must be reachable through the lookup, and what the view would lay out of a cue must stay
// within the limits of its area whatever the cue's length. Run with -rss_limit_mb and
// -malloc_limit_mb (docs/PERFORMANCE.md).
#include "subtitles/SubtitleCues.h"
#include "subtitles/SubtitleDisplay.h"
#include "subtitles/VisibleLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv::subtitles;
  SubtitleCues cues;
  cues.loadBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  SubtitleDisplay display;
  display.setActive(true);
  // The window's subtitle area at the default size, and full screen at the largest.
  const VisibleLimits limits[] = {visibleLimits(1280, 72, 20, 23.0),
                                  visibleLimits(1920, 126, 96, 110.0)};
  for (const Cue& cue : cues.cues()) {
    if (cue.start < 0 || cue.end < 0) std::abort();
    const int n = cues.cueAt(cue.start);
    if (n < 1 || cues.cue(n).start != cue.start) std::abort();
    const DisplayUpdate update = display.step(cues, cue.start, true, false, cue.end);
    for (const VisibleLimits& limit : limits) {
      const QStringList lines = visibleSubtitleLines(update.text, limit);
      if (lines.size() > limit.maxLines) std::abort();
      for (const QString& line : lines)
        if (line.size() > limit.maxCharacters) std::abort();
    }
  }
  return 0;
}
