#include "visual/widgets/VisualPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace kv::visual {

namespace {
// Windows colour values: 0x00BBGGRR.
QColor fromBgr(std::uint32_t bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
constexpr std::uint32_t kRingColour = 0x0080FF;   // orange
constexpr std::uint32_t kTitleColour = 0x55D5AA;  // light green

QFont titleFont(int points) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(points);
  return font;
}
}  // namespace

QSize titleSize(const QString& title, int points) {
  const QFontMetrics metrics(titleFont(points));
  return {metrics.horizontalAdvance(title), metrics.height()};
}

void paintVisual(const VisualPicture& picture, const QString& title, QImage& image) {
  if (picture.size.isEmpty()) return;
  if (image.size() != picture.size) image = QImage(picture.size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setPen(QPen(fromBgr(kRingColour), 1));
  p.setBrush(Qt::black);
  for (const Ring& r : picture.rings)
    p.drawEllipse(
        QRect(r.centre.x() - r.radius, r.centre.y() - r.radius, 2 * r.radius, 2 * r.radius));
  if (picture.line.size() >= 2) {
    // Two pixels wide as two one-pixel lines: the raster engine draws thin lines directly but
    // strokes a wide pen as a path, some twenty times slower over a wide window.
    p.setPen(QPen(fromBgr(picture.lineColour), 1));
    p.drawPolyline(picture.line.data(), int(picture.line.size()));
    p.translate(0, 1);
    p.drawPolyline(picture.line.data(), int(picture.line.size()));
    p.translate(0, -1);
  }
  if (!title.isEmpty()) {
    p.setFont(titleFont(picture.titlePoints));
    p.setPen(fromBgr(kTitleColour));
    p.drawText(picture.titleAt + QPoint(0, QFontMetrics(p.font()).ascent()), title);
  }
}

}  // namespace kv::visual
