#pragma once
// What of a subtitle can be seen, before anything is measured or drawn.
//
// A cue's text comes from a file and may be anything: a damaged or hostile file gives one line
// of a megabyte, or a hundred thousand lines. Laying it out whole (shaping every character,
// building the outline of every letter) takes gigabytes and freezes the window for seconds,
// for text that lies far outside the subtitle area. Only the lines that fit in the area's height
// can show, and of each only as many characters as could fill a few widths of the area with the
// narrowest letters; the rest is cut before any measuring. A cue of any length then costs at
// most that much.

#include <QStringList>
#include <QStringView>

namespace kv::subtitles {

struct VisibleLimits {
  qsizetype maxLines = 0;       // lines after these lie below the area
  qsizetype maxCharacters = 0;  // per line
};

// The limits for an area of `width` x `height` pixels, a font of `pixelSize` pixels and a line
// spacing of `lineSpacing` pixels. Enough lines that a block cut to them is still taller than the
// area whenever the whole block is (so it is placed the same way), and enough characters to fill
// three widths of the area with letters a quarter of the font size wide.
VisibleLimits visibleLimits(int width, int height, int pixelSize, qreal lineSpacing);

// The text's lines, split at "\r\n", '\r' and '\n' as subtitleLines() splits them, at most
// `limits.maxLines` of them, each cut to `limits.maxCharacters` (never inside a character outside
// the Basic Multilingual Plane). An empty text has no lines.
QStringList visibleSubtitleLines(QStringView text, const VisibleLimits& limits);

}  // namespace kv::subtitles
