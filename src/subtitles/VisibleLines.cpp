/*
 * Computes cut limits for a subtitle area and trims a cue's text to them before any layout, so the
 * cost of measuring and outlining is bounded by the area rather than by the cue.
 */
#include "subtitles/VisibleLines.h"

#include <algorithm>
#include <cmath>

namespace kv::subtitles {

namespace {

constexpr int kScreensOfText = 3;

}  // namespace

VisibleLimits visibleLimits(int width, int height, int pixelSize, qreal lineSpacing) {
  VisibleLimits limits;
  const qreal spacing = std::max<qreal>(1.0, lineSpacing);
  // The lines that fit in the height, plus two spare. For example, a height of 100 with a spacing
  // of 20 gives 7. Spacing is kept at least 1 so the division never explodes.
  limits.maxLines = qsizetype(std::floor(std::max(0, height) / spacing)) + 2;
  const int narrowest = std::max(1, pixelSize / 4);
  // For example, width 600 with a 32 px font: the narrowest letter is 8, so 3 * 600 / 8 + 16 = 241
  // characters per line.
  limits.maxCharacters = qsizetype(kScreensOfText) * std::max(1, width) / narrowest + 16;
  return limits;
}

QStringList visibleSubtitleLines(QStringView text, const VisibleLimits& limits) {
  QStringList lines;
  if (text.isEmpty()) return lines;
  qsizetype start = 0;
  while (lines.size() < limits.maxLines) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    qsizetype length = std::min(end - start, limits.maxCharacters);
    // Steps back one unit when the cut would separate a high surrogate from its low surrogate.
    if (length > 0 && length < end - start && text[start + length - 1].isHighSurrogate()) --length;
    lines << text.sliced(start, length).toString();
    if (end >= text.size()) break;
    // CR LF is skipped as one break, matching subtitleLines, so no empty line appears between its
    // two characters.
    start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace kv::subtitles
