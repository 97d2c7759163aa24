/*
 * Works out the subtitle text and font size for each tick. step keeps the current cue's start and
 * end, and looks up a new cue by its exact second only once the position leaves that span. It then
 * compares the result with what the control already holds, so a DisplayUpdate flags only what
 * changed. Font sizes come from the preset table with the index clamped.
 */
#include "subtitles/SubtitleDisplay.h"

#include <algorithm>

namespace kv::subtitles {

int clampFontSizePreset(int index) {
  return std::clamp(index, 0, static_cast<int>(kFontSizePresets.size()) - 1);
}

int presetFontSize(int presetIndex, bool fullScreen) {
  const FontSizePreset& p =
      kFontSizePresets[static_cast<std::size_t>(clampFontSizePreset(presetIndex))];
  return fullScreen ? p.fullScreen : p.window;
}

SubtitleArea subtitleAreaFor(int videoWidth, int videoHeight, bool fullScreen) {
  // Example: a 640 x 480 window gives the area 0, 408, 640, 72.
  const int height = fullScreen ? 126 : 72;
  return SubtitleArea{0, videoHeight - height, videoWidth, height};
}

void SubtitleDisplay::reset() { *this = SubtitleDisplay(); }

DisplayUpdate SubtitleDisplay::applyFontSize(bool fullScreen, int presetIndex) {
  DisplayUpdate update;
  const int size = presetFontSize(presetIndex, fullScreen);
  if (size != fontSize_) {
    fontSize_ = size;
    update.fontSizeChanged = true;
  }
  update.fontSize = fontSize_;
  return update;
}

DisplayUpdate SubtitleDisplay::step(const SubtitleCues& cues, int positionSeconds, bool autoSrt,
                                    bool fullScreen, int presetIndex) {
  if (!active_ || !autoSrt) return DisplayUpdate{false, shown_, false, fontSize_};

  // With start 0 and end 1, every position lies outside the span (0 <= 0, anything higher >= 1),
  // so the first tick always looks up.
  if (end_ == 0) end_ = 1;
  const int p = positionSeconds;
  // Inclusive bounds. Example: for a cue 10..14, positions 11 to 13 skip the lookup; at 14, with
  // no cue starting then, the text clears.
  if (p <= start_ || p >= end_) {
    const int n = cues.cueAt(p);
    if (n == 0) {
      text_.clear();  // start and end keep their values
    } else {
      const Cue& cue = cues.cue(n);
      cueNumber_ = n;
      start_ = cue.start;
      end_ = cue.end;
      text_ = cue.text;
    }
  }

  DisplayUpdate update = applyFontSize(fullScreen, presetIndex);
  // The trailing line keeps the last text line clear of the bottom edge. Compared in place:
  // a tick copies nothing, however long the cue.
  const bool same = shown_.size() == text_.size() + 2 && shown_.endsWith(u"\r ") &&
                    QStringView(shown_).first(text_.size()) == text_;
  if (!same) {
    shown_ = text_ + QLatin1Char('\r') + QLatin1Char(' ');
    update.textChanged = true;
  }
  update.text = shown_;
  return update;
}

}  // namespace kv::subtitles
