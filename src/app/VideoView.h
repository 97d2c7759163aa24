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

#include <functional>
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
  // Where the picture goes in the window, from its size and the picture's display aspect (the
  // aspect mode, offsets and zoom); without one, or when it has no answer, the picture is
  // fitted at its own aspect. The picture may reach beyond the window: the excess is cut off.
  using Placement = std::function<std::optional<QRect>(QSize window, double displayAspect)>;
  void setPlacement(Placement placement) {
    placement_ = std::move(placement);
    update();
  }
  // A picture shown while no video frame is there (the visualisation of a sound); a null
  // picture clears it.
  void setIdlePicture(const QImage& picture) {
    idlePicture_ = picture;
    update();
  }
  const QImage& idlePicture() const { return idlePicture_; }

 public slots:
  void frameArrived();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool paintIntoBackingStore(QPainter& painter, const playback::VideoFrame& frame,
                             const QRect& target);
  QRect targetFor(const playback::VideoFrame& frame) const;

  playback::FrameStore& frames_;
  PictureConverter converter_;
  QImage picture_;  // the fallback path's converted picture
  QSize pictureSize_;
  Placement placement_;
  QImage idlePicture_;
};

}  // namespace kv::app
