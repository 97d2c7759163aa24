#pragma once
// A one-colour PNG of a given size: a few kilobytes that decode to width x height pixels, for
// tests of the limits put on pictures by what they decode to.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace kv::test {

inline QByteArray plainPng(int width, int height) {
  QImage image(width, height, QImage::Format_Mono);
  image.fill(0);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

}  // namespace kv::test
