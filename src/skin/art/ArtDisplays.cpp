#include "ArtDisplays.h"

#include "ArtGlyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kv::skin::art {

namespace {

using G = Glyph;
using S = Shade;

// clang-format off
// "MuteType": "0" muted, "1" sounding (the volume view of the control panel).
constexpr DisplayFrame kMute[] = {
  {"0", G::Speaker, nullptr, S::StruckOut},
  {"1", G::Speaker, nullptr, S::Lit},
};
// "RepeatType": "0" while repeat is off, "1" for any repeat mode.
constexpr DisplayFrame kRepeat[] = {
  {kBlankValue, G::None,   nullptr, S::Dim},
  {"0",         G::Repeat, "OFF",   S::Dim},
  {"1",         G::Repeat, "ON",    S::Lit},
};
// "ChannelType" groups the speaker modes: "1" the two-speaker modes, "2" the modes that
// render surround on two speakers (Pro Logic, Pro Logic II, TruSurround), "3" the modes with
// four or six speakers.
constexpr DisplayFrame kChannel[] = {
  {kBlankValue, G::None,            nullptr,    S::Dim},
  {"1",         G::Stereo,          "STEREO",   S::Lit},
  {"2",         G::VirtualSurround, "VIRTUAL",  S::Lit},
  {"3",         G::Surround,        "SURROUND", S::Lit},
};
// "MediaType": the kind of the source started last.
constexpr DisplayFrame kMedia[] = {
  {kBlankValue, G::None,    nullptr,    S::Dim},
  {"1",         G::DvdMenu, "DVD",      S::Lit},
  {"2",         G::DvdMenu, "VCD/SVCD", S::Lit},
  {"3",         G::Note,    "AUDIO CD", S::Lit},
  {"4",         G::File,    "FILE",     S::Lit},
};

constexpr SwitchDisplay kDisplays[] = {
  {"MuteType",    "mute.bmp",    kMute},
  {"RepeatType",  "repeat.bmp",  kRepeat},
  {"ChannelType", "channel.bmp", kChannel},
  {"MediaType",   "media.bmp",   kMedia},
};
// clang-format on

QColor shadeColour(Shade shade, const Style& s) {
  return shade == Shade::Lit ? s.lcdText : s.lcdDim;
}

void paintGlyphAlone(QPainter& p, const QRectF& cell, const DisplayFrame& f, const Style& s) {
  const qreal side = std::min(cell.width(), cell.height());
  const QRectF r(cell.left() + (cell.width() - side) / 2, cell.top(), side, side);
  drawGlyph(p, r, f.glyph, shadeColour(f.shade, s));
  if (f.shade == Shade::StruckOut) {
    p.setPen(QPen(QColor(230, 60, 50), 1.6));
    p.drawLine(r.topLeft() + QPointF(2, 2), r.bottomRight() - QPointF(2, 2));
  }
}

qreal glyphSide(const DisplayFrame& f, QSize frame) {
  return f.glyph == Glyph::None ? 0 : frame.height() - 1;
}
constexpr qreal kGlyphGap = 3;

// One font for a whole strip, the largest with which every label fits beside its glyph, so the
// display keeps its letter size whatever it shows.
QFont labelFont(const SwitchDisplay& d, QSize frame) {
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setBold(true);
  for (int px = frame.height() - 2; px >= 7; --px) {
    font.setPixelSize(px);
    const QFontMetricsF metrics(font);
    bool fits = true;
    for (const DisplayFrame& f : d.frames) {
      if (!f.label) continue;
      const qreal side = glyphSide(f, frame);
      fits = fits && side + (side > 0 ? kGlyphGap : 0) +
                             metrics.horizontalAdvance(QLatin1String(f.label)) <=
                         frame.width() - 2;
    }
    if (fits) break;
  }
  return font;
}

// Glyph and label side by side, centred.
void paintGlyphAndLabel(QPainter& p, const QRectF& cell, const DisplayFrame& f, const QFont& font,
                        const Style& s) {
  const QColor colour = shadeColour(f.shade, s);
  const QString label = QString::fromLatin1(f.label);
  const qreal side = glyphSide(f, cell.size().toSize());
  const qreal gap = side > 0 ? kGlyphGap : 0;
  const qreal width = side + gap + QFontMetricsF(font).horizontalAdvance(label);
  const qreal left = cell.left() + std::max<qreal>(1, (cell.width() - width) / 2);
  if (side > 0)
    drawGlyph(p, QRectF(left, cell.top() + (cell.height() - side) / 2, side, side), f.glyph,
              colour);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRectF(left + side + gap, cell.top(), cell.right() - left - side - gap, cell.height()),
             Qt::AlignLeft | Qt::AlignVCenter, label);
}

}  // namespace

std::span<const SwitchDisplay> switchDisplays() { return kDisplays; }

const SwitchDisplay* switchDisplayFor(QStringView areaName) {
  if (areaName.endsWith(u"_U")) areaName.chop(2);
  for (const SwitchDisplay& d : kDisplays)
    if (areaName == QLatin1String(d.area)) return &d;
  return nullptr;
}

QImage paintSwitchFrames(const SwitchDisplay& d, QSize frame, const Style& s) {
  QImage image(frame.width() * int(d.frames.size()), frame.height(), QImage::Format_RGB32);
  image.fill(s.lcd);  // opaque: the frames cover the display's own picture
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QFont font = labelFont(d, frame);
  for (size_t i = 0; i < d.frames.size(); ++i) {
    const DisplayFrame& f = d.frames[i];
    const QRectF cell(qreal(i) * frame.width(), 0, frame.width(), frame.height());
    p.setClipRect(cell);  // a frame never spills into its neighbour
    if (f.label)
      paintGlyphAndLabel(p, cell, f, font, s);
    else
      paintGlyphAlone(p, cell, f, s);
  }
  return image;
}

}  // namespace kv::skin::art
