#include "app/window/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace kv::app {

QImage drawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF disc(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
  QRadialGradient shine(disc.center(), disc.width() / 2,
                        disc.topLeft() + QPointF(size * 0.3, size * 0.3));
  shine.setColorAt(0, QColor(0xbf, 0xe6, 0xff));
  shine.setColorAt(0.55, QColor(0x3b, 0x8f, 0xe0));
  shine.setColorAt(1, QColor(0x17, 0x3f, 0x8a));
  p.setPen(QPen(QColor(0x0d, 0x25, 0x52), size / 32.0));
  p.setBrush(shine);
  p.drawEllipse(disc);
  // The hub, and a play mark in it.
  const double hub = size * 0.36;
  p.setBrush(QColor(0x10, 0x18, 0x28));
  p.drawEllipse(QPointF(size / 2.0, size / 2.0), hub / 2, hub / 2);
  QPainterPath play;
  play.moveTo(size * 0.45, size * 0.40);
  play.lineTo(size * 0.60, size * 0.50);
  play.lineTo(size * 0.45, size * 0.60);
  play.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(play);
  p.end();
  return image;
}

QIcon appIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(drawAppIcon(size)));
  return icon;
}

}  // namespace kv::app
