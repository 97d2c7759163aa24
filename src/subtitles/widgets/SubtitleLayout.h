#pragma once
// Where the lines of a subtitle go in the subtitle area and how its colour gradient runs: the
// arithmetic behind the subtitle text control, apart from any widget.

#include "subtitles/SubtitleStyle.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <vector>

namespace kv::subtitles {

// The text's lines: split at "\r\n", '\r' (the cue list's separator) and '\n'. Empty lines
// count; an empty text has no lines.
QStringList subtitleLines(const QString& text);

// A 0x00BBGGRR colour value.
QColor colorFromBgr(unsigned bgr);

// The colour ramp of one gradient direction over `box`: the start colour at the start side
// (or in the middle for the two centre modes), the end colour at the far side (both sides).
QLinearGradient subtitleGradient(GradientDirection direction, const QRectF& box,
                                 const QColor& start, const QColor& end);

struct PlacedLine {
  QString text;
  QPointF baseline;  // left end of the line's baseline
};

// Lines stacked one line spacing apart and aligned left, centre or right within `area` less
// `margin` on every side. The block sits at the bottom of the area; a block taller than the
// area starts at its top instead, so the first lines stay readable and the overflow (at the
// least the trailing blank line the display step adds) is what gets cut; lines wholly below
// the area are left out.
std::vector<PlacedLine> placeLines(const QStringList& lines, const QFontMetricsF& metrics,
                                   const QSizeF& area, TextAlign align, qreal margin);

}  // namespace kv::subtitles
