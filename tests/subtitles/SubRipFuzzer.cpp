// libFuzzer entry: any bytes must read without a crash, hang or out-of-bounds access, and
// every cue found must be reachable through the lookup.
#include "subtitles/SubtitleCues.h"
#include "subtitles/SubtitleDisplay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv::subtitles;
  SubtitleCues cues;
  cues.loadBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  SubtitleDisplay display;
  display.setActive(true);
  for (const Cue& cue : cues.cues()) {
    if (cue.start < 0 || cue.end < 0) std::abort();
    const int n = cues.cueAt(cue.start);
    if (n < 1 || cues.cue(n).start != cue.start) std::abort();
    display.step(cues, cue.start, true, false, cue.end);
  }
  return 0;
}
