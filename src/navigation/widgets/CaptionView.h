#pragma once
// The DVD's closed captions over the picture (`Line21`): white monospaced rows in the lower part
// of the video, on black or, with `BackgroundTransparent1`, straight on the picture with a dark
// edge. A widget of its own above the video, never drawn into the frames; clicks pass through.

#include <QLabel>

namespace kv::navigation {

class CaptionView : public QLabel {
  Q_OBJECT
 public:
  explicit CaptionView(QWidget* parent = nullptr);

  // `text` empty hides the view.
  void showCaptions(const QString& text, bool transparentBackground);
  // Places the rows over the lower part of `video` (in the parent's coordinates).
  void placeIn(const QRect& video);

 private:
  QRect video_;
};

}  // namespace kv::navigation
