#pragma once
// A look of the shipped skins: colours and button shape, read from styles/<look>.ini.

#include "platform/Result.h"

#include <QColor>
#include <QString>

namespace kv::skin::art {

enum class Shape { Flat, Glass, Bevel };

struct Style {
  QString name;
  Shape shape = Shape::Flat;
  int windowRadius = 0;
  qint64 panelColor = 8388608;
  QColor frameTop, frameBottom, edge, edgeLight, title;
  QColor face, faceHover, faceDown, faceBorder;
  QColor glyph, glyphHover, glyphDown, glyphDisabled, accent;
  QColor lcd, lcdBorder, lcdText, lcdDim, track, trackFill, video;
  QColor menuBackground, menuText, menuSelected, menuSelectedText, menuBorder, menuDisabled;
  QColor tipBackground, tipText, tipBorder;
  QColor dialogClient, dialogText;
};

// Fails with the reason when the file is missing or a colour is bad (the last bad one), and
// with no reason when the look has no name.
Result<Style> readStyle(const QString& path);

}  // namespace kv::skin::art
