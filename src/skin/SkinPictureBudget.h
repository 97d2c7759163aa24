#pragma once
// How much a skin's pictures may decode to. The unpacking limits bound a package's bytes, but a
// small PNG can stand for gigabytes of pixels; so every picture of a skin is measured from its
// header (QImageReader::size(), nothing decoded) and all of them together must fit the budget.

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace kv::skin {

// All pictures of one skin together. Our three skins need 3.3 million pixels each; a skin drawn
// at twice their size would need 13 million.
inline constexpr qint64 kSkinPixelBudget = 24'000'000;

// The pixels the picture in `device` (positioned at its start) decodes to, read from its header:
// 0 for data that is no picture Qt reads, -1 for a picture that does not state its size.
qint64 picturePixels(QIODevice& device);
qint64 picturePixels(const QString& path);

}  // namespace kv::skin
