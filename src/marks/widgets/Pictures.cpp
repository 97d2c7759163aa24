#include "marks/widgets/Pictures.h"

#include <QImageWriter>
#include <QSaveFile>

namespace kv::marks {

QImage pictureOf(std::shared_ptr<const CapturedFrame> frame) {
  if (!frame || frame->width <= 0 || frame->height <= 0) return {};
  // B, G, R, 0 in memory is RGB32 (which ignores the fourth byte).
  auto* keep = new std::shared_ptr<const CapturedFrame>(frame);
  return QImage(
      frame->bgrx.data(), frame->width, frame->height, frame->width * 4, QImage::Format_RGB32,
      [](void* held) { delete static_cast<std::shared_ptr<const CapturedFrame>*>(held); }, keep);
}

QImage thumbnailOf(const QImage& picture) {
  if (picture.isNull()) return {};
  // Halving first keeps the smooth scale cheap on large frames.
  QImage smaller = picture;
  while (smaller.width() >= 4 * kThumbnailSize.width())
    smaller = smaller.scaled(smaller.size() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return smaller.scaled(kThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Result<> savePicture(const QImage& picture, const QString& path, const char* format) {
  if (picture.isNull()) return failure(QStringLiteral("there is no picture"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failure(file.errorString());
  QImageWriter writer(&file, format);
  if (!writer.write(picture)) return failure(writer.errorString());
  if (!file.commit()) return failure(file.errorString());
  return success();
}

}  // namespace kv::marks
