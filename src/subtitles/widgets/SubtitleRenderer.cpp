#include "subtitles/widgets/SubtitleRenderer.h"

#include "subtitles/widgets/SubtitleLayout.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kv::subtitles {

namespace {

// Near black rather than black, and opaque so anti-aliasing off stays two-valued.
const QColor kEdgeColor(20, 20, 20);

}  // namespace

QFont subtitleFont(const SubtitleStyle& style, int pixelSize) {
  QFont font;
  if (!style.fontName.isEmpty()) font.setFamily(style.fontName);
  font.setPixelSize(std::max(1, pixelSize));
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setStyleStrategy(style.antiAliased ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

QImage renderSubtitlePicture(const QString& text, const SubtitleStyle& style, int pixelSize,
                             const QSize& area, qreal devicePixelRatio) {
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  const QSize pixels = (QSizeF(area) * ratio).toSize().expandedTo(QSize(1, 1));
  QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  const QStringList lines = subtitleLines(text);
  if (lines.isEmpty() || area.isEmpty()) return picture;

  const QFont font = subtitleFont(style, pixelSize);
  const QFontMetricsF metrics(font);
  QPainterPath path;
  for (const PlacedLine& line :
       placeLines(lines, metrics, QSizeF(area), style.align, kSubtitleMargin))
    path.addText(line.baseline, font, line.text);
  if (path.isEmpty()) return picture;  // blank lines only

  const QColor color = colorFromBgr(style.fontColor);
  const QBrush brush =
      style.gradient ? QBrush(subtitleGradient(style.gradientDirection, path.boundingRect(),
                                               colorFromBgr(style.gradientStart),
                                               colorFromBgr(style.gradientEnd)))
                     : QBrush(color);

  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, style.antiAliased);
  // The edge pen is centred on the outline: half of it lies outside the letters.
  const qreal edge = std::max(2.0, std::round(pixelSize / 24.0));
  if (style.outline) {
    const qreal stroke = std::max(1.0, std::round(pixelSize / 20.0));
    painter.strokePath(path, QPen(kEdgeColor, stroke + edge, Qt::SolidLine, Qt::RoundCap,
                                  Qt::RoundJoin));
    painter.strokePath(path, QPen(brush, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  } else {
    painter.strokePath(path, QPen(kEdgeColor, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, brush);
  }
  return picture;
}

}  // namespace kv::subtitles
