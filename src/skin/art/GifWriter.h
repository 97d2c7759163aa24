#pragma once
// GIF pictures for the skin packages, written with giflib after Qt reduces the picture to a
// palette of 256 colours.

#include <QByteArray>
#include <QImage>

namespace kv::skin::art {

QByteArray encodeGif(const QImage& image);  // empty on failure

}  // namespace kv::skin::art
