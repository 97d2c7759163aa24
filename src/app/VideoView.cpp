#include "app/VideoView.h"

#include "app/VideoGeometry.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

namespace kv::app {

VideoView::VideoView(playback::FrameStore& frames, QWidget* parent)
    : QWidget(parent), frames_(frames) {
  setObjectName(QStringLiteral("DSVideoWindowEx1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

std::optional<QPoint> VideoView::framePointAt(QPointF at) const {
  const std::shared_ptr<const playback::VideoFrame> frame = frames_.last();
  if (!frame) return std::nullopt;
  return app::framePointAt(at, targetFor(*frame), QSize(frame->width, frame->height));
}

QRect VideoView::targetFor(const playback::VideoFrame& frame) const {
  const QSize size(frame.width, frame.height);
  if (placement_) {
    const QSize display = displaySize(size, frame.parNumerator, frame.parDenominator);
    if (display.height() > 0)
      if (const auto placed = placement_(this->size(), double(display.width()) / display.height()))
        return *placed;
  }
  return fittedVideoRect(size, frame.parNumerator, frame.parDenominator, this->size());
}

void VideoView::frameArrived() {
  if (const auto frame = frames_.last()) {
    const QSize display =
        displaySize({frame->width, frame->height}, frame->parNumerator, frame->parDenominator);
    if (display != pictureSize_) {
      pictureSize_ = display;
      // A window of its own takes the picture's size; inside the player's window the layout
      // decides.
      if (isWindow() && !isMaximized() && !isFullScreen()) resize(display);
    }
  }
  update();
}

void VideoView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const std::shared_ptr<const playback::VideoFrame> frame = frames_.last();
  if (!frame || frame->width <= 0 || frame->height <= 0) {
    if (idlePicture_.isNull()) {
      painter.fillRect(rect(), Qt::black);
      return;
    }
    painter.drawImage(0, 0, idlePicture_);
    if (idlePicture_.width() < width() || idlePicture_.height() < height())
      for (const QRect& rest : QRegion(rect()) - QRegion(idlePicture_.rect()))
        painter.fillRect(rest, Qt::black);
    return;
  }
  const QRect target = targetFor(*frame);
  // Only the bars beside the picture: filling the whole area first would write every pixel twice.
  if (!target.contains(rect()))
    for (const QRect& bar : QRegion(rect()) - QRegion(target)) painter.fillRect(bar, Qt::black);
  if (target.isEmpty() || paintIntoBackingStore(painter, *frame, target)) return;
  if (picture_.size() != target.size()) picture_ = QImage(target.size(), QImage::Format_RGB32);
  if (!converter_.convert(frame->mapped(), picture_.bits(),
                          static_cast<int>(picture_.bytesPerLine()), picture_.width(),
                          picture_.height())) {
    painter.fillRect(target, Qt::black);
    return;
  }
  painter.drawImage(target.topLeft(), picture_);
}

// A raster window with an RGB32 backing store (offscreen, for one): the painter draws into the
// backing store's image with a plain offset, and our whole picture lies inside what this paint
// may touch. Then the frame is converted right there, saving an intermediate picture and its
// copy. Qt's xcb backing stores are premultiplied ARGB: there the picture is drawn (writing
// straight into them measured no cheaper).
bool VideoView::paintIntoBackingStore(QPainter& painter, const playback::VideoFrame& frame,
                                      const QRect& target) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  // RGB32 is B G R 0xff in memory; a shared image would detach (and the painter keep the old).
  if (image->format() != QImage::Format_RGB32 || !image->isDetached()) return false;
  const QTransform toDevice = painter.deviceTransform();
  if (toDevice.type() > QTransform::TxTranslate) return false;
  const QRect onDevice = target.translated(qRound(toDevice.dx()), qRound(toDevice.dy()));
  if (!image->rect().contains(onDevice)) return false;
  const QRegion allowed = engine->systemClip();
  if (!allowed.isEmpty() && !(QRegion(onDevice) - allowed).isEmpty()) return false;
  std::uint8_t* corner = image->bits() +
                         static_cast<qsizetype>(onDevice.y()) * image->bytesPerLine() +
                         static_cast<qsizetype>(onDevice.x()) * 4;
  return converter_.convert(frame.mapped(), corner, static_cast<int>(image->bytesPerLine()),
                            onDevice.width(), onDevice.height());
}

}  // namespace kv::app
