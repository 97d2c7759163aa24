#include "subtitles/widgets/SubtitleRenderer.h"

#include "subtitles/VisibleLines.h"
#include "subtitles/widgets/DarkEdge.h"
#include "subtitles/widgets/SubtitleLayout.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kv::subtitles {

namespace {

// The rim under the letters: near black rather than black, opaque so anti-aliasing off stays
// two-valued.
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
  if (text.isEmpty() || area.isEmpty()) return picture;

  const QFont font = subtitleFont(style, pixelSize);
  const QFontMetricsF metrics(font);
  // Only what can show is measured and outlined, whatever the cue's length.
  const QStringList lines = visibleSubtitleLines(
      text, visibleLimits(area.width(), area.height(), pixelSize, metrics.lineSpacing()));
  QPainterPath path;
  for (const PlacedLine& line :
       placeLines(lines, metrics, QSizeF(area), style.align, kSubtitleMargin))
    path.addText(line.baseline, font, line.text);
  if (path.isEmpty()) return picture;  // blank lines only

  const QColor color = colorFromBgr(style.fontColor);
  const QBrush brush = style.gradient
                           ? QBrush(subtitleGradient(style.gradientDirection, path.boundingRect(),
                                                     colorFromBgr(style.gradientStart),
                                                     colorFromBgr(style.gradientEnd)))
                           : QBrush(color);

  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, style.antiAliased);
    if (style.outline) {
      const qreal stroke = std::max(1.0, std::round(pixelSize / 20.0));
      painter.strokePath(path, QPen(brush, stroke, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    } else {
      painter.fillPath(path, brush);
    }
  }
  // A rim of about a 48th of the font height, at least one pixel, around the letters (and
  // on both sides of a hollow letter's stroke).
  const int radius = std::max(1, int(std::lround(pixelSize / 48.0 * ratio)));
  const QRect letters =
      QRectF(path.boundingRect().topLeft() * ratio, path.boundingRect().bottomRight() * ratio)
          .toAlignedRect()
          .adjusted(-radius - 4, -radius - 4, radius + 4, radius + 4);
  addDarkEdge(picture, letters, radius, kEdgeColor.rgb());
  return picture;
}

}  // namespace kv::subtitles
