#pragma once
// The plain player window until the skinned main window exists: paints the graph's latest
// video frame at its display aspect on black. A new picture size sizes the window to the
// picture (unless maximised or full screen), so frames are usually drawn without scaling.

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
  void frameArrived();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  playback::FrameStore& frames_;
  QSize pictureSize_;
};

}  // namespace kv::app
