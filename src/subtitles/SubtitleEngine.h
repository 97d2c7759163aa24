#pragma once
// The subtitle engine of the player: the cues of the loaded SubRip file, the display step that
// turns the position into the text on the picture, and the text's styling. The windows show what
// its signals say; nothing here draws. UI thread only.

#include "subtitles/SubtitleCues.h"
#include "subtitles/SubtitleDisplay.h"
#include "subtitles/SubtitleStyle.h"

#include <QObject>
#include <QString>

#include <string_view>

namespace kv::subtitles {

class SubtitleEngine : public QObject {
  Q_OBJECT
 public:
  explicit SubtitleEngine(QObject* parent = nullptr);

  const SubtitleCues& cues() const { return cues_; }
  const SubtitleStyle& style() const { return style_; }
  bool isEmpty() const { return cues_.isEmpty(); }

  // A file replaces what was loaded; an empty path only clears.
  void load(const QString& srtPath);
  // The loaded file and the cue shown go.
  void clear();
  // The cue being shown is forgotten (a new source starts from no cue).
  void clearCue() { display_.reset(); }
  // The text on the picture goes; the cue stays known.
  void clearText() { emit textChanged(QString()); }
  // Set after a media file with a picture starts, when the file has cues.
  void setActive(bool active) { display_.setActive(active); }

  // One main tick at `positionSeconds` ("Video"/"AutoSrt" and the size preset as stored).
  void step(int positionSeconds);
  // Full screen uses the larger sizes of the preset.
  void setFullScreen(bool fullScreen);

  // The stored styling and alignment, again (start-up).
  void loadStyle();
  // The subtitle menu's commands: a style switch ("N115", "N116", ...), the alignment (Tag 1..3),
  // larger / smaller / default size (Tag 1..3), the display switch.
  void toggleStyle(std::string_view menuItem);
  void setAlignment(int tag);
  void stepFontSize(int tag);
  void setShown(bool shown);
  // The subtitle font page's OK: stores the colour, the font and the system-font box
  // (storeFontChoice) and restyles the text.
  void chooseFont(bool useSystemFont, const QString& chosenFont, const QString& systemFont,
                  unsigned color);

 signals:
  // The text on the picture (lines split at '\r').
  void textChanged(const QString& text);
  void fontSizeChanged(int points);
  void styleChanged();

 private:
  void apply(const DisplayUpdate& update);
  int sizePreset() const;

  SubtitleCues cues_;
  SubtitleDisplay display_;
  SubtitleStyle style_;
  bool fullScreen_ = false;
};

}  // namespace kv::subtitles
