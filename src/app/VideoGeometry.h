#pragma once
// Where a video frame goes in a window: the largest rectangle of the picture's display aspect
// (frame size times pixel aspect ratio) that fits, centred; the rest stays black.

#include <QRect>
#include <QSize>

namespace kv::app {

// The picture's size on a square-pixel screen: the width stretched by the pixel aspect ratio.
QSize displaySize(QSize frame, int parNumerator, int parDenominator);

QRect fittedVideoRect(QSize frame, int parNumerator, int parDenominator, QSize area);

}  // namespace kv::app
