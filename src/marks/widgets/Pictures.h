#pragma once
// Captured frames as Qt pictures, their thumbnails, and pictures written aside and renamed.

#include "marks/FrameCapture.h"
#include "platform/Result.h"

#include <QImage>
#include <QString>

#include <memory>

namespace kv::marks {

inline constexpr QSize kThumbnailSize(129, 81);

// The frame as a picture, sharing its pixels (the frame lives as long as the picture).
QImage pictureOf(std::shared_ptr<const CapturedFrame> frame);
QImage thumbnailOf(const QImage& picture);
// Writes `picture` as "BMP" or "JPEG" (by `format`) aside and renames it over `path`.
Result<> savePicture(const QImage& picture, const QString& path, const char* format);

}  // namespace kv::marks
