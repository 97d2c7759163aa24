#pragma once
// The subtitle text control `CnAAText1`: a transparent child widget over the bottom of the video
// window that shows the current cue in the subtitle style. The style comes from loadFontStyle and
// loadAlignment, the text and size from the display step, the place from subtitleAreaFor.

#include "subtitles/SubtitleDisplay.h"
#include "subtitles/SubtitleStyle.h"

#include <QImage>
#include <QWidget>

namespace kv::subtitles {

class SubtitleView : public QWidget {
  Q_OBJECT

 public:
  explicit SubtitleView(QWidget* parent = nullptr);

  void applyStyle(const SubtitleStyle& style);
  const SubtitleStyle& style() const { return style_; }

  // Font size in points (the size presets); turned into pixels at the screen's resolution.
  void setPointSize(int points);
  int pointSize() const { return points_; }

  // Lines separated by '\r' (or "\n").
  void setDisplayText(const QString& text);
  QString displayText() const { return text_; }

  void place(const SubtitleArea& area);

  // The rendered text as painted: drawn again only after the text, the style, the size or the
  // area changed, so the frequent repaints while video plays just copy it.
  const QImage& textPicture();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void invalidate();
  int pixelSize() const;

  SubtitleStyle style_;
  int points_ = 15;
  QString text_;
  QImage picture_;
  bool dirty_ = true;
};

}  // namespace kv::subtitles
