#pragma once
// Draws one subtitle as the text control shows it: a transparent picture the size of the
// subtitle area with the styled lines in it.

#include "subtitles/SubtitleStyle.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace kv::subtitles {

// The font of `style` at `pixelSize` (face, bold, italic, anti-aliasing).
QFont subtitleFont(const SubtitleStyle& style, int pixelSize);

// The picture of `text` (lines split at '\r' or '\n') in `area` device-independent pixels at
// `devicePixelRatio`. Solid letters get a thin dark edge so white text still reads on white
// video; hollow letters (outline) get it on both sides of their stroke. With anti-aliasing off
// every pixel is either clear or opaque.
QImage renderSubtitlePicture(const QString& text, const SubtitleStyle& style, int pixelSize,
                             const QSize& area, qreal devicePixelRatio = 1.0);

// Pixels between the area's edges and the text: room for the dark edge.
inline constexpr int kSubtitleMargin = 2;

}  // namespace kv::subtitles
