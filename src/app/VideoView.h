#pragma once
// The video window (`DSVideoWindowEx1` in the main window's video area): paints the graph's
// latest video frame at its display aspect on black. Used as a window of its own, a new picture
// size sizes it to the picture (unless maximised or full screen). The frame is converted (and
// scaled to its display aspect) straight into the window's backing store in one pass; painting
// elsewhere (a grab, a scaled screen) goes through a picture.

#include "app/PictureConverter.h"
#include "playback/VideoWindow.h"

#include <QImage>

#include <QWidget>

class QPainter;

#include <memory>
#include <optional>

namespace kv::app {

class VideoView : public QWidget {
  Q_OBJECT
 public:
  explicit VideoView(playback::FrameStore& frames, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {640, 360}; }
  // The pixel of the frame on show under a point of this window; empty off the picture.
  std::optional<QPoint> framePointAt(QPointF at) const;

 public slots:
  void frameArrived();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool paintIntoBackingStore(QPainter& painter, const playback::VideoFrame& frame,
                             const QRect& target);

  playback::FrameStore& frames_;
  PictureConverter converter_;
  QImage picture_;  // the fallback path's converted picture
  QSize pictureSize_;
};

}  // namespace kv::app
