#pragma once
// Drawing of the shipped skins' pictures with QPainter.

#include "ArtGlyphs.h"
#include "ArtLayout.h"
#include "ArtStyle.h"

#include <QImage>

namespace kv::skin::art {

enum class State { Base, Normal, Hover, Down, Disabled };

// A window picture in one state: Base is the window without areas; the others draw every area
// of the layout in that state.
QImage paintWindow(const ArtWindow& window, bool advanced, State state, const Style& style);

// Slider thumbs: strips of frames side by side on the key colour.
QImage paintThumb(QSize frame, const Style& style);   // normal, hover, down, disabled
QImage paintTreeIcon(int index, const Style& style);  // 16 x 16, key colour around
QImage paintLogo(QSize size, const Style& style);
QImage paintPanelBackground(QSize size, const Style& style);

inline constexpr QRgb kKeyColour = 0xffff00ff;  // the transparent colour of every picture

}  // namespace kv::skin::art
