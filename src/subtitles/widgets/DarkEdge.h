#pragma once
// The thin dark rim around subtitle letters: the letters' coverage grown by a few pixels and
// laid under them in a dark colour. Growing the coverage (a max filter on the alpha channel)
// costs a fraction of stroking the letter outlines with a wide pen.

#include <QImage>
#include <QRect>
#include <QRgb>

namespace kv::subtitles {

// Puts `edgeColor` (opaque) under the painted pixels of `picture` (Format_ARGB32_Premultiplied)
// within `area`, reaching `radius` pixels beyond them in every direction (a square
// neighbourhood). Where the picture is opaque nothing changes; where it is clear, the rim has
// the largest coverage found within `radius`, so fully opaque letters give a fully opaque rim.
void addDarkEdge(QImage& picture, const QRect& area, int radius, QRgb edgeColor);

}  // namespace kv::subtitles
