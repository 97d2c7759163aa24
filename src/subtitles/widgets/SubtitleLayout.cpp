/*
 * Holds the layout arithmetic for subtitle text: splitting it into lines, converting stored BGR
 * colours, building the gradient for a direction, and placing each line's baseline within the
 * area. None of it touches a widget.
 */
#include "subtitles/widgets/SubtitleLayout.h"

#include <QRegularExpression>

#include <array>

namespace kv::subtitles {

QStringList subtitleLines(const QString& text) {
  if (text.isEmpty()) return {};
  // "\r\n" comes first in the alternation, so CR LF is one break and not a break followed by an
  // empty line.
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  // A trailing break yields a final empty line: "a\n" gives ["a", ""].
  return text.split(breaks);
}

QColor colorFromBgr(unsigned bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

// Each direction as the ramp's end points in fractions of the box, and whether it is mirrored
// around the middle (start colour in the middle, end colour at both ends).
struct GradientAxis {
  QPointF from;
  QPointF to;
  bool centred;
};
// Indexed by the GradientDirection value, so the entries must follow the enum's order.
constexpr std::array<GradientAxis, 6> kGradientAxes{{
    {{0, 0}, {1, 0}, false},  // LeftToRight
    {{1, 0}, {0, 0}, false},  // RightToLeft
    {{0, 0}, {0, 1}, false},  // TopToBottom
    {{0, 1}, {0, 0}, false},  // BottomToTop
    {{0, 0}, {1, 0}, true},   // CenterToLeftRight
    {{0, 0}, {0, 1}, true},   // CenterToTopBottom
}};

}  // namespace

QLinearGradient subtitleGradient(GradientDirection direction, const QRectF& box,
                                 const QColor& start, const QColor& end) {
  const auto index = static_cast<std::size_t>(direction);
  // A direction value outside the table falls back to left-to-right.
  const GradientAxis& axis = kGradientAxes[index < kGradientAxes.size() ? index : 0];
  // Maps fractions of the box to a point; for example, (1, 0) is the top-right corner.
  auto at = [&box](QPointF f) {
    return QPointF(box.left() + f.x() * box.width(), box.top() + f.y() * box.height());
  };
  QLinearGradient gradient(at(axis.from), at(axis.to));
  // Centred modes span the whole box, with the end colour at both ends and the start colour
  // halfway.
  if (axis.centred) {
    gradient.setColorAt(0, end);
    gradient.setColorAt(0.5, start);
    gradient.setColorAt(1, end);
  } else {
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
  }
  return gradient;
}

std::vector<PlacedLine> placeLines(const QStringList& lines, const QFontMetricsF& metrics,
                                   const QSizeF& area, TextAlign align, qreal margin) {
  std::vector<PlacedLine> placed;
  if (lines.isEmpty()) return placed;
  const qreal spacing = metrics.lineSpacing();
  // One full line height plus one spacing per further line; for example, 3 lines with spacing 20
  // and height 18 give 58.
  const qreal blockHeight = (lines.size() - 1) * spacing + metrics.height();
  const qreal room = area.height() - 2 * margin;
  // For example, an area 100 high with margin 2 leaves room 96. A 58-high block then starts at 100
  // - 2 - 58 = 40.
  const qreal top = blockHeight <= room ? area.height() - margin - blockHeight : margin;
  const qreal width = area.width() - 2 * margin;
  placed.reserve(std::size_t(lines.size()));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Later lines are lower still, so the loop stops at the first line starting below the area.
    if (top + i * spacing > area.height()) break;  // below the area: never seen
    const qreal lineWidth = metrics.horizontalAdvance(lines[i]);
    qreal x = margin;
    if (align == TextAlign::Center) x = margin + (width - lineWidth) / 2;
    if (align == TextAlign::Right) x = margin + width - lineWidth;
    // The baseline lies one ascent below the line's top.
    placed.push_back({lines[i], QPointF(x, top + i * spacing + metrics.ascent())});
  }
  return placed;
}

}  // namespace kv::subtitles
