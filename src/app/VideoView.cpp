#include "app/VideoView.h"

#include "app/VideoGeometry.h"

#include <QImage>
#include <QPainter>

namespace kv::app {

VideoView::VideoView(playback::FrameStore& frames, QWidget* parent) : QWidget(parent), frames_(frames) {
  setObjectName(QStringLiteral("DSVideoWindowEx1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoView::frameArrived() {
  if (const auto frame = frames_.last()) {
    const QSize display = displaySize({frame->width, frame->height}, frame->parNumerator, frame->parDenominator);
    if (display != pictureSize_) {
      pictureSize_ = display;
      if (!isMaximized() && !isFullScreen()) resize(display);
    }
  }
  update();
}

void VideoView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const std::shared_ptr<const playback::VideoFrame> frame = frames_.last();
  if (!frame || !frame->bgrx || frame->width <= 0 || frame->height <= 0 || frame->stride < 4 * frame->width ||
      frame->bytes < static_cast<std::size_t>(frame->stride) * static_cast<std::size_t>(frame->height)) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // BGRx in memory is Qt's RGB32 on a little-endian machine; the frame outlives the paint.
  const QImage image(frame->bgrx, frame->width, frame->height, frame->stride, QImage::Format_RGB32);
  const QRect target = fittedVideoRect(image.size(), frame->parNumerator, frame->parDenominator, size());
  if (target != rect()) painter.fillRect(rect(), Qt::black);
  // Scaling is smoothed; a picture shown at its own size is a plain copy.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != image.size());
  painter.drawImage(target, image);
}

}  // namespace kv::app
