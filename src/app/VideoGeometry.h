#pragma once
// Where a video frame goes in a window: the largest rectangle of the picture's display aspect
// (frame size times pixel aspect ratio) that fits, centred; the rest stays black.

#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

namespace kv::app {

// The picture's size on a square-pixel screen: the width stretched by the pixel aspect ratio.
QSize displaySize(QSize frame, int parNumerator, int parDenominator);

QRect fittedVideoRect(QSize frame, int parNumerator, int parDenominator, QSize area);

// The frame pixel under a point of the window, with the picture drawn in `target`; empty
// outside the picture (the black bars). DVD menu buttons are placed in frame pixels.
std::optional<QPoint> framePointAt(QPointF at, const QRect& target, QSize frame);

}  // namespace kv::app
