#include "ArtDisplays.h"

#include "ArtPaint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kv::skin::art {

namespace {

using I = DisplayIcon;

// clang-format off
// "MuteType": "0" muted, "1" sounding (the volume view of the control panel).
constexpr DisplayFrame kMute[] = {
  {"0", I::SpeakerMuted, nullptr, false},
  {"1", I::Speaker,      nullptr, true},
};
// "RepeatType": "0" while repeat is off, "1" for any repeat mode.
constexpr DisplayFrame kRepeat[] = {
  {kBlankValue, I::None,   nullptr, false},
  {"0",         I::Repeat, "OFF",   false},
  {"1",         I::Repeat, "ON",    true},
};
// "ChannelType" groups the speaker modes: "1" the two-speaker modes, "2" the modes that
// render surround on two speakers (Pro Logic, Pro Logic II, TruSurround), "3" the modes with
// four or six speakers.
constexpr DisplayFrame kChannel[] = {
  {kBlankValue, I::None,            nullptr,    false},
  {"1",         I::Stereo,          "STEREO",   true},
  {"2",         I::VirtualSurround, "VIRTUAL",  true},
  {"3",         I::Surround,        "SURROUND", true},
};
// "MediaType": the kind of the source started last.
constexpr DisplayFrame kMedia[] = {
  {kBlankValue, I::None,      nullptr,    false},
  {"1",         I::Disc,      "DVD",      true},
  {"2",         I::Disc,      "VCD/SVCD", true},
  {"3",         I::AudioDisc, "AUDIO CD", true},
  {"4",         I::File,      "FILE",     true},
};

constexpr SwitchDisplay kDisplays[] = {
  {"MuteType",    "mute.bmp",    kMute},
  {"RepeatType",  "repeat.bmp",  kRepeat},
  {"ChannelType", "channel.bmp", kChannel},
  {"MediaType",   "media.bmp",   kMedia},
};
// clang-format on

// Icons of the displays in a 24 x 24 square centred in the box, like the button glyphs.
void drawDisplayIcon(QPainter& p, const QRectF& box, DisplayIcon icon, const QColor& c) {
  switch (icon) {
    case I::None: return;
    case I::Speaker: case I::SpeakerMuted: drawGlyph(p, box, Glyph::Speaker, c); return;
    case I::Repeat: drawGlyph(p, box, Glyph::Repeat, c); return;
    case I::Disc: drawGlyph(p, box, Glyph::DvdMenu, c); return;
    default: break;
  }
  const qreal side = std::min(box.width(), box.height());
  p.save();
  p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  p.scale(side / 24.0, side / 24.0);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  auto box2 = [&](qreal x, qreal y, qreal w, qreal h) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x, y, w, h), 1.2, 1.2);
    p.restore();
  };
  switch (icon) {
    // The speaker icons share one plan: speakers as boxes round the listener (a ring);
    // a hollow box is a speaker that is only rendered, not there.
    case I::Stereo:
      box2(1, 1, 8, 8);
      box2(15, 1, 8, 8);
      p.drawEllipse(QRectF(8.5, 14, 7, 7));
      break;
    case I::VirtualSurround:
      box2(1, 1, 8, 8);
      box2(15, 1, 8, 8);
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.drawRect(QRectF(2, 16, 6, 6));
      p.drawRect(QRectF(16, 16, 6, 6));
      p.setPen(QPen(c, 2.4));
      p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
      break;
    case I::Surround:
      box2(1, 1, 8, 8);
      box2(15, 1, 8, 8);
      box2(1, 15, 8, 8);
      box2(15, 15, 8, 8);
      p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
      break;
    case I::AudioDisc:  // a note
      p.save();
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QRectF(3, 14, 9, 8));
      p.restore();
      p.drawLine(QPointF(11, 18), QPointF(11, 3));
      p.drawPolyline(QPolygonF({{11, 3}, {19, 6}, {19, 11}}));
      break;
    case I::File: {  // a page with a folded corner
      QPainterPath page;
      page.moveTo(5, 2);
      page.lineTo(14, 2);
      page.lineTo(19, 7);
      page.lineTo(19, 22);
      page.lineTo(5, 22);
      page.closeSubpath();
      p.drawPath(page);
      p.drawPolyline(QPolygonF({{14, 2}, {14, 7}, {19, 7}}));
      break;
    }
    default: break;
  }
  p.restore();
}

void paintIconAlone(QPainter& p, const QRectF& cell, const DisplayFrame& f, const Style& s) {
  const qreal side = std::min(cell.width(), cell.height());
  const QRectF r(cell.left() + (cell.width() - side) / 2, cell.top(), side, side);
  drawDisplayIcon(p, r, f.icon, f.lit ? s.lcdText : s.lcdDim);
  if (f.icon == I::SpeakerMuted) {
    p.setPen(QPen(QColor(230, 60, 50), 1.6));
    p.drawLine(r.topLeft() + QPointF(2, 2), r.bottomRight() - QPointF(2, 2));
  }
}

qreal iconSide(const DisplayFrame& f, QSize frame) {
  return f.icon == I::None ? 0 : frame.height() - 1;
}
constexpr qreal kIconGap = 3;

// One font for a whole strip, the largest with which every label fits beside its icon, so the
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
      const qreal side = iconSide(f, frame);
      fits = fits && side + (side > 0 ? kIconGap : 0) +
                             metrics.horizontalAdvance(QLatin1String(f.label)) <= frame.width() - 2;
    }
    if (fits) break;
  }
  return font;
}

// Icon and label side by side, centred.
void paintIconAndLabel(QPainter& p, const QRectF& cell, const DisplayFrame& f, const QFont& font,
                       const Style& s) {
  const QColor colour = f.lit ? s.lcdText : s.lcdDim;
  const QString label = QString::fromLatin1(f.label);
  const qreal side = iconSide(f, cell.size().toSize());
  const qreal gap = side > 0 ? kIconGap : 0;
  const qreal width = side + gap + QFontMetricsF(font).horizontalAdvance(label);
  const qreal left = cell.left() + std::max<qreal>(1, (cell.width() - width) / 2);
  if (side > 0)
    drawDisplayIcon(p, QRectF(left, cell.top() + (cell.height() - side) / 2, side, side), f.icon,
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
    if (f.label) paintIconAndLabel(p, cell, f, font, s);
    else paintIconAlone(p, cell, f, s);
  }
  return image;
}

}  // namespace kv::skin::art
