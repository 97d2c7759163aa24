#pragma once
// The subtitle display step, run at every main tick while a media file plays.
//
// Position in, text and font size out. A cue is picked up only in a tick that sees the very
// second in which it starts; it then stays until the position reaches its end second (or
// leaves it backwards). After a seek into the middle of a cue nothing shows until the next
// cue starts. A cue whose start equals the previous cue's end follows without a gap.

#include "subtitles/SubtitleCues.h"

#include <QString>

#include <array>

namespace kv::subtitles {

// Point sizes by "FontSizePresetIndex".
struct FontSizePreset {
  int fullScreen;
  int window;
};
inline constexpr std::array<FontSizePreset, 5> kFontSizePresets{
    {{16, 8}, {22, 11}, {26, 15}, {36, 20}, {72, 36}}};
inline constexpr int kDefaultFontSizePreset = 2;

// The preset index kept in range (a hand-edited settings file may hold anything).
int clampFontSizePreset(int index);
int presetFontSize(int presetIndex, bool fullScreen);

// subtitleAreaFor: the subtitle area lies over the bottom of the video window, as wide as it, 126
// pixels high in full screen and 72 otherwise.
struct SubtitleArea {
  int x, y, width, height;
  friend bool operator==(const SubtitleArea&, const SubtitleArea&) = default;
};
SubtitleArea subtitleAreaFor(int videoWidth, int videoHeight, bool fullScreen);

// What one step asks of the text control.
struct DisplayUpdate {
  bool textChanged = false;  // replace the control's text with `text`
  QString text;              // lines split at '\r'
  bool fontSizeChanged = false;
  int fontSize = 0;
};

class SubtitleDisplay {
 public:
  // A new source: no cue, nothing shown, subtitles inactive.
  void reset();
  // Set after a media file starts when its cue list is not empty.
  void setActive(bool active) { active_ = active; }
  bool isActive() const { return active_; }

  // One tick. `autoSrt` is "Video"/"AutoSrt"; nothing happens unless it and the active flag
  // are set. `presetIndex` is "Subtitle"/"FontSizePresetIndex".
  DisplayUpdate step(const SubtitleCues& cues, int positionSeconds, bool autoSrt, bool fullScreen,
                     int presetIndex);

  // Applies a new size outside the tick (the larger/smaller/default commands).
  DisplayUpdate applyFontSize(bool fullScreen, int presetIndex);

  int currentCue() const { return cueNumber_; }
  int currentStart() const { return start_; }
  int currentEnd() const { return end_; }
  const QString& currentText() const { return text_; }
  const QString& shownText() const { return shown_; }
  int fontSize() const { return fontSize_; }

 private:
  bool active_ = false;
  int cueNumber_ = 0;
  int start_ = 0;
  int end_ = 0;
  QString text_;
  QString shown_;     // what the text control holds
  int fontSize_ = 0;  // the control's present size; 0 = not set yet
};

}  // namespace kv::subtitles
