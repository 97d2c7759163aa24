#pragma once
// Draws one picture of the visualisation, as the scene worked it out, into an off-screen image
// that then goes to the video window whole: black, the rings as orange outlines filled black,
// the waveform's line, and the title in light green "Tahoma".

#include "visual/VisualScene.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace kv::visual {

// The size of the title's text in the font of a kind's picture.
QSize titleSize(const QString& title, int points);

// Paints `picture` into `image` (made or resized to the picture's size).
void paintVisual(const VisualPicture& picture, const QString& title, QImage& image);

}  // namespace kv::visual
