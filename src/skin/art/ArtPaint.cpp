/*
 * Paints the pictures of the shipped skins into images: whole windows in each button state, the
 * thumb strip, tree icons, the logo and the panel background. paintWindow first draws the window
 * base: the body, fixed decorations chosen by skin file name, client areas, empty slider tracks
 * and display units. For any state other than Base, it then draws every button and two-state area
 * in that state. Colours and shapes come from the Style argument and glyphs from drawGlyph. Edges
 * that meet the key colour are drawn without anti-aliasing.
 */
#include "ArtPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace kv::skin::art {

namespace {

const QString kUiFont = QStringLiteral("DejaVu Sans");
const QString kLcdFont = QStringLiteral("DejaVu Sans Mono");

// Builds an octagon by cutting each corner of the rectangle by `cut` along both edges. For r =
// (0,0,20,18) and cut 3, the top edge runs from x 3 to 17 and the right edge from y 3 to 15.
QPainterPath chamfered(const QRectF& r, qreal cut) {
  QPainterPath path;
  path.moveTo(r.left() + cut, r.top());
  path.lineTo(r.right() - cut, r.top());
  path.lineTo(r.right(), r.top() + cut);
  path.lineTo(r.right(), r.bottom() - cut);
  path.lineTo(r.right() - cut, r.bottom());
  path.lineTo(r.left() + cut, r.bottom());
  path.lineTo(r.left(), r.bottom() - cut);
  path.lineTo(r.left(), r.top() + cut);
  path.closeSubpath();
  return path;
}

QPainterPath outline(const QRectF& r, const Style& s, qreal radius) {
  QPainterPath path;
  // The cut is capped at a third of the height so short shapes keep flat sides: radius 5 on a
  // rectangle 12 high gives a cut of 4.
  if (s.shape == Shape::Bevel) return chamfered(r, std::min<qreal>(radius, r.height() / 3));
  path.addRoundedRect(r, radius, radius);
  return path;
}

// The window body: gradient, edges, rounded or cut outline on the key colour.
void paintBody(QPainter& p, QSize size, const Style& s) {
  // Filling the whole image with the key colour first leaves every pixel outside a rounded or cut
  // body as key colour.
  p.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgba(kKeyColour));
  const QRectF r(0, 0, size.width(), size.height());
  QPainterPath body;
  // A window radius wins over the Bevel shape; only a Bevel style with no radius gets the 6 pixel
  // chamfer.
  if (s.windowRadius > 0)
    body.addRoundedRect(r, s.windowRadius, s.windowRadius);
  else if (s.shape == Shape::Bevel)
    body = chamfered(r, 6);
  else
    body.addRect(r);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, s.frameTop);
  g.setColorAt(1, s.frameBottom);
  // Hard edges: no anti-aliasing against the key colour, so the outline stays clean.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(body, g);
  p.setPen(QPen(s.edge, 1));
  p.drawPath(body.translated(0, 0));
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen light(s.edgeLight, 1);
  // The highlight is the edge light at alpha 110, drawn half a pixel into the top row. It is inset
  // by the window radius plus one so it stops before the rounded corners.
  light.setColor(QColor(s.edgeLight.red(), s.edgeLight.green(), s.edgeLight.blue(), 110));
  p.setPen(light);
  p.drawLine(QPointF(s.windowRadius + 1, 1.5), QPointF(size.width() - s.windowRadius - 1, 1.5));
}

void sunken(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border, const Style& s,
            qreal radius = 4) {
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawPath(outline(r.adjusted(0.5, 0.5, -0.5, -0.5), s, radius));
}

void paintLabel(QPainter& p, const QRectF& r, const QString& text, const QColor& c) {
  QFont f(kUiFont);
  f.setBold(true);
  // The start size is 62 percent of the height, capped at 13: a 26 high button gives 16.1, so 13,
  // and an 18 high one gives 11. The loop then shrinks the size by one pixel while the text is
  // wider than the box less 6, stopping at 7 whatever the width.
  int px = std::min(13, int(r.height() * 0.62));
  f.setPixelSize(px);
  while (px > 7 && QFontMetrics(f).horizontalAdvance(text) > r.width() - 6) f.setPixelSize(--px);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, text);
}

void paintButton(QPainter& p, const ArtArea& a, State state, const Style& s) {
  const QRectF r(a.x, a.y, a.w, a.h);
  const bool small = a.h <= 18;
  QColor face = s.face, glyph = s.glyph;
  switch (state) {
    case State::Hover:
      face = s.faceHover;
      glyph = s.glyphHover;
      break;
    case State::Down:
      face = s.faceDown;
      glyph = s.glyphDown;
      break;
    // Disabled keeps the normal face and dims only the glyph; the Glass and Bevel cases below
    // derive their own disabled face.
    case State::Disabled: glyph = s.glyphDisabled; break;
    default: break;
  }
  const QRectF body = r.adjusted(1, 1, -1, -1);
  switch (s.shape) {
    case Shape::Flat: {
      // Glyphs rest on the body; a face appears under the mouse and when pressed.
      if (state == State::Hover || state == State::Down) {
        p.setPen(QPen(state == State::Down ? s.accent.lighter(120) : s.faceBorder, 1));
        p.setBrush(face);
        p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
      } else if (a.label) {
        p.setPen(QPen(s.faceBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
      }
      break;
    }
    case Shape::Glass: {
      // Half the shorter side as radius makes the face a pill: a 28 x 26 button has a 26 x 24 body
      // and radius 12.
      const qreal radius = std::min(body.width(), body.height()) / 2;
      QLinearGradient g(body.topLeft(), body.bottomLeft());
      const QColor base = state == State::Disabled ? s.face.lighter(140) : face;
      g.setColorAt(0, base.lighter(135));
      g.setColorAt(0.5, base);
      g.setColorAt(1, base.darker(118));
      p.setPen(QPen(s.faceBorder, 1));
      p.setBrush(g);
      p.drawRoundedRect(body, radius, radius);
      // The glass shine on the upper half.
      QRectF shine = body.adjusted(2, 1.5, -2, -body.height() / 2);
      QLinearGradient sg(shine.topLeft(), shine.bottomLeft());
      sg.setColorAt(0, QColor(255, 255, 255, state == State::Down ? 70 : 150));
      sg.setColorAt(1, QColor(255, 255, 255, 10));
      p.setPen(Qt::NoPen);
      p.setBrush(sg);
      p.drawRoundedRect(shine, radius * 0.8, radius * 0.8);
      break;
    }
    case Shape::Bevel: {
      const QPainterPath path = chamfered(body, small ? 3 : 5);
      QLinearGradient g(body.topLeft(), body.bottomLeft());
      const QColor base = state == State::Disabled ? s.face.darker(130) : face;
      // Pressing lightens the top less, 115 instead of 135 percent, so the face looks pushed in.
      g.setColorAt(0, base.lighter(state == State::Down ? 115 : 135));
      g.setColorAt(1, base.darker(125));
      p.setPen(QPen(state == State::Disabled ? s.glyphDisabled : s.faceBorder, 1));
      p.setBrush(g);
      p.drawPath(path);
      if (state == State::Hover) {
        p.setPen(QPen(QColor(255, 200, 90, 160), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chamfered(body.adjusted(1.5, 1.5, -1.5, -1.5), small ? 2 : 4));
      }
      break;
    }
  }
  if (a.label) {
    paintLabel(p, r, QString::fromUtf8(a.label), glyph);
  } else {
    const qreal side = std::min(r.width(), r.height());
    // A label replaces the glyph. Glyphs are inset by 20 percent of the shorter side, or 22 for
    // Play. A 32 x 32 Play button gets an inset of 7.04 and a glyph box about 17.9 square.
    const qreal inset = side * (a.glyph == Glyph::Play ? 0.22 : 0.2);
    drawGlyph(p, r.adjusted(inset, inset, -inset, -inset), a.glyph, glyph);
  }
}

void paintTrack(QPainter& p, const QRectF& r, bool filled, const Style& s) {
  // The groove is at most 6 high and centred vertically: the 12 high Navigational slider at y 65
  // gets a groove from y 68 to 74.
  const qreal h = std::min<qreal>(r.height(), 6);
  const QRectF groove(r.left(), r.center().y() - h / 2, r.width(), h);
  if (filled) {
    QLinearGradient g(groove.topLeft(), groove.bottomLeft());
    g.setColorAt(0, s.trackFill.lighter(130));
    g.setColorAt(1, s.trackFill.darker(110));
    p.setPen(QPen(s.trackFill.darker(140), 1));
    p.setBrush(g);
  } else {
    p.setPen(QPen(s.lcdBorder, 1));
    p.setBrush(s.track);
  }
  p.drawRoundedRect(groove.adjusted(0.5, 0.5, -0.5, -0.5), h / 2, h / 2);
}

void paintWindowBase(QPainter& p, const ArtWindow& w, bool advanced, const Style& s) {
  const QSize size = advanced ? w.advancedSize : w.size;
  paintBody(p, size, s);
  const auto areas = advanced ? w.advanced : w.areas;
  QFont title(kUiFont);
  title.setBold(true);
  const QString file = QString::fromLatin1(w.file);
  // The title starts right of the Menu button, which ends at x 32. The separator at y 408.5 falls
  // between the video client, ending at y 404, and the button row at y 412.
  if (file == QLatin1String("DisplayMain.fsk")) {
    title.setPixelSize(13);
    p.setFont(title);
    p.setPen(s.title);
    p.drawText(QRectF(40, 4, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("KorvaneDVD Orlith"));
    p.setPen(QPen(s.edge, 1));
    p.drawLine(QPointF(8, 408.5), QPointF(592, 408.5));
  } else if (file == QLatin1String("playmain.fsk")) {
    title.setPixelSize(11);
    p.setFont(title);
    p.setPen(s.title);
    p.drawText(QRectF(122, 4, 226, 18), Qt::AlignCenter, QStringLiteral("KorvaneDVD Orlith"));
    // The LCD well from y 25 to 61 holds the panel's displays. The divider at x 132.5 falls
    // between Time, ending at x 130, and Title at x 136.
    sunken(p, QRectF(8, 25, 472, 36), s.lcd, s.lcdBorder, s, 5);
    p.setPen(QPen(s.lcdDim, 1));
    p.drawLine(QPointF(132.5, 29), QPointF(132.5, 57));
    // The advanced separator at y 143.5, with a faint light line under it, sits just below the
    // normal height of 142 and above the advanced rows at y 150.
    if (advanced) {
      p.setPen(QPen(s.edge, 1));
      p.drawLine(QPointF(8, 143.5), QPointF(480, 143.5));
      p.setPen(QPen(QColor(s.edgeLight.red(), s.edgeLight.green(), s.edgeLight.blue(), 90), 1));
      p.drawLine(QPointF(8, 144.5), QPointF(480, 144.5));
    }
  } else if (file == QLatin1String("ChildForm.fsk")) {
    QLinearGradient bar(0, 0, 0, 30);
    bar.setColorAt(0, s.frameTop.lighter(115));
    bar.setColorAt(1, s.frameTop);
    p.fillRect(QRectF(1, 1, size.width() - 2, 29), bar);
    title.setPixelSize(12);
  } else if (file == QLatin1String("PopForm.fsk")) {
    // The LCD well is inset 8 pixels on each side; the hourglass between x 26 and 50 stays left of
    // the Message display at x 64.
    sunken(p, QRectF(8, 8, size.width() - 16, size.height() - 16), s.lcd, s.lcdBorder, s, 6);
    // An hourglass.
    p.setPen(QPen(s.lcdText, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath glass;
    glass.moveTo(26, 22);
    glass.lineTo(50, 22);
    glass.lineTo(38, 40);
    glass.lineTo(50, 58);
    glass.lineTo(26, 58);
    glass.lineTo(38, 40);
    glass.closeSubpath();
    p.drawPath(glass);
    p.setBrush(s.lcdText);
    p.setPen(Qt::NoPen);
    QPolygonF sand;
    sand << QPointF(31, 57) << QPointF(45, 57) << QPointF(38, 48);
    p.drawPolygon(sand);
  }
  // Buttons are not drawn here, so the Base picture shows the body with client areas, empty tracks
  // and units only.
  for (const ArtArea& a : areas) {
    const QRectF r(a.x, a.y, a.w, a.h);
    if (a.kind == Kind::Client) {
      const bool dialog = file == QLatin1String("ChildForm.fsk");
      p.fillRect(r, dialog ? s.dialogClient : s.video);
      p.setPen(QPen(s.edge, 1));
      p.setBrush(Qt::NoBrush);
      // The frame is grown by half a pixel so the 1 pixel line falls just outside the filled
      // client rectangle.
      p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    } else if (a.kind == Kind::Slider) {
      paintTrack(p, r, false, s);
    } else if (a.kind == Kind::Text && a.unit) {
      // The unit stays put beside the value the program writes, in the display's own font.
      QFont f(kLcdFont);
      f.setPixelSize(a.fontPixels);
      p.setFont(f);
      p.setPen(s.lcdText);
      // The unit box starts 4 pixels past the display's right edge: SpeedType ends at x 234, so
      // its "X" is drawn from x 238, 12 wide.
      p.drawText(QRectF(r.right() + 4, r.top(), 12, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromLatin1(a.unit));
    }
  }
}

}  // namespace

QImage paintWindow(const ArtWindow& w, bool advanced, State state, const Style& s) {
  const QSize size = advanced ? w.advancedSize : w.size;
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  paintWindowBase(p, w, advanced, s);
  // Each state other than Base redraws every button and two-state area in that state; sliders get
  // a filled track only in the Down picture.
  if (state != State::Base) {
    for (const ArtArea& a : advanced ? w.advanced : w.areas) {
      if (a.kind == Kind::Button || a.kind == Kind::TwoState)
        paintButton(p, a, state, s);
      else if (a.kind == Kind::Slider && state == State::Down)
        paintTrack(p, QRectF(a.x, a.y, a.w, a.h), true, s);
    }
  }
  return image;
}

QImage paintThumb(QSize frame, const Style& s) {
  // Four frames side by side, in the order of the colours below: a 10 x 14 frame gives a 40 x 14
  // strip.
  QImage image(frame.width() * 4, frame.height(), QImage::Format_RGB32);
  image.fill(kKeyColour);
  QPainter p(&image);
  // Hard edges against the key colour.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor faces[] = {s.glyph, s.glyphHover, s.accent, s.glyphDisabled};
  for (int i = 0; i < 4; ++i) {
    // Each shape is one pixel smaller than its slot so the outline stays inside it; square frames
    // become circles unless the look is Bevel.
    const QRectF r(i * frame.width(), 0, frame.width() - 1, frame.height() - 1);
    p.setPen(QPen(s.edge, 1));
    p.setBrush(faces[i]);
    if (s.shape == Shape::Bevel)
      p.drawPath(chamfered(r, 3));
    else if (frame.width() == frame.height())
      p.drawEllipse(r);
    else
      p.drawRoundedRect(r, 3, 3);
  }
  return image;
}

QImage paintTreeIcon(int index, const Style& s) {
  constexpr Glyph kIcons[] = {Glyph::DvdMenu, Glyph::Chapter, Glyph::Bookmark, Glyph::Play,
                              Glyph::Speaker, Glyph::Capture, Glyph::Source,   Glyph::Effect};
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(kKeyColour);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  drawGlyph(p, QRectF(0, 0, 16, 16), kIcons[index % 8], s.accent.darker(110));
  return image;
}

QImage paintLogo(QSize size, const Style& s) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(s.video);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The glow fades from the accent at alpha 90 in the centre to the video colour at a radius of
  // half the width.
  QRadialGradient glow(size.width() / 2.0, size.height() / 2.0, size.width() / 2.0);
  QColor accent = s.accent;
  accent.setAlpha(90);
  glow.setColorAt(0, accent);
  glow.setColorAt(1, s.video);
  p.fillRect(image.rect(), glow);
  // The 120 pixel disc is centred horizontally, and its centre sits 30 pixels above the image
  // centre, leaving room for the text below.
  const QRectF disc(size.width() / 2.0 - 60, size.height() / 2.0 - 90, 120, 120);
  QConicalGradient shine(disc.center(), 30);
  shine.setColorAt(0, s.accent.lighter(160));
  shine.setColorAt(0.25, s.accent);
  shine.setColorAt(0.5, s.accent.lighter(140));
  shine.setColorAt(0.75, s.accent.darker(130));
  // The conical gradient ends on the colour it starts with, so the sweep shows no seam at the 30
  // degree start line.
  shine.setColorAt(1, s.accent.lighter(160));
  p.setPen(QPen(s.edgeLight, 2));
  p.setBrush(shine);
  p.drawEllipse(disc);
  p.setBrush(s.video);
  p.drawEllipse(QRectF(disc.center() - QPointF(16, 16), QSizeF(32, 32)));
  drawGlyph(p, QRectF(disc.center() - QPointF(10, 10), QSizeF(20, 20)), Glyph::Play,
            s.accent.lighter(150));
  QFont f(kUiFont);
  f.setBold(true);
  f.setPixelSize(30);
  p.setFont(f);
  p.setPen(QColor(235, 238, 242));
  p.drawText(QRectF(0, disc.bottom() + 14, size.width(), 40), Qt::AlignCenter,
             QStringLiteral("KorvaneDVD Orlith"));
  return image;
}

QImage paintPanelBackground(QSize size, const Style& s) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, s.dialogClient);
  g.setColorAt(1, s.dialogClient.darker(108));
  p.fillRect(image.rect(), g);
  // Hatch lines rise at 45 degrees from (x, height) to (x + height, 0) every 14 pixels. Starting x
  // at minus the height lets the first lines still cross the lower left of the image.
  p.setPen(QPen(QColor(s.accent.red(), s.accent.green(), s.accent.blue(), 28), 1));
  for (int x = -size.height(); x < size.width(); x += 14)
    p.drawLine(x, size.height(), x + size.height(), 0);
  return image;
}

}  // namespace kv::skin::art
