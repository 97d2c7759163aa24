#pragma once
// The plain player window until the skinned main window exists: paints the graph's latest
// video frame at its display aspect on black.

#include "playback/VideoWindow.h"

#include <QWidget>

#include <memory>

namespace kv::app {

class VideoView : public QWidget {
  Q_OBJECT
 public:
  explicit VideoView(playback::FrameStore& frames, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {640, 360}; }

 public slots:
  void frameArrived() { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  playback::FrameStore& frames_;
};

}  // namespace kv::app
