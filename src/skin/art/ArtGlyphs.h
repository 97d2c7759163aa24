#pragma once
// The glyphs of the shipped skins' buttons and displays, drawn with QPainter.

#include "ArtLayout.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace kv::skin::art {

// Draws the glyph in a 24 x 24 grid scaled into the largest square centred in the box.
void drawGlyph(QPainter& p, const QRectF& box, Glyph g, const QColor& c);

}  // namespace kv::skin::art
