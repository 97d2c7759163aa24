/*
 * Draws each glyph as strokes and fills on a 24 by 24 design grid, so one shape serves buttons,
 * status icons and tree icons at any size. drawGlyph maps the grid into the target box and sets a
 * round-capped pen in the given colour. The switch on the glyph then draws lines, arcs and paths
 * with that pen, or solid shapes through the local helpers. The painter's state is saved on entry
 * and restored on exit, so callers get their transform, pen and brush back.
 */
#include "ArtGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kv::skin::art {

void drawGlyph(QPainter& p, const QRectF& box, Glyph g, const QColor& c) {
  // Glyphs are drawn in a 24 x 24 square centred in the box.
  const qreal side = std::min(box.width(), box.height());
  p.save();
  // This centres the square on the box. For a box at (0,0) sized 20 x 16, the origin moves to
  // (2,0), so the spare width splits evenly on both sides.
  p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  p.scale(side / 24.0, side / 24.0);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The pen width is in grid units and scales with the glyph; round caps and joins keep line ends
  // and corners soft at small sizes.
  QPen pen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Filled shapes get a thin outline in the same colour, which makes them slightly larger than
  // their points. The nested save and restore gives the stroke pen back for later lines.
  auto fillPoly = [&](std::initializer_list<QPointF> pts) {
    p.save();
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
    p.restore();
  };
  // Solid blocks are drawn without a pen, so their size is exactly the given rectangle; the
  // default radius of 1 only softens the corners.
  auto bar = [&](qreal x, qreal y, qreal w, qreal h, qreal radius = 1) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
    p.restore();
  };
  // An 8 x 8 grid block standing for one loudspeaker in the speaker-plan glyphs.
  auto speaker = [&](qreal x, qreal y) { bar(x, y, 8, 8, 1.2); };
  switch (g) {
    case Glyph::None: break;
    case Glyph::Menu:
      p.drawLine(4, 6, 20, 6);
      p.drawLine(4, 12, 20, 12);
      p.drawLine(4, 18, 20, 18);
      break;
    case Glyph::Help: {
      QPainterPath q;
      q.moveTo(8, 8.5);
      q.cubicTo(8, 3, 17, 3, 16.5, 8.5);
      q.cubicTo(16, 12, 12, 12, 12, 15.5);
      p.drawPath(q);
      bar(10.6, 18.5, 2.8, 2.8);
      break;
    }
    case Glyph::Minimize: p.drawLine(5, 18, 19, 18); break;
    case Glyph::FullScreen:
      p.drawPolyline(QPolygonF({{3, 9}, {3, 3}, {9, 3}}));
      p.drawPolyline(QPolygonF({{15, 3}, {21, 3}, {21, 9}}));
      p.drawPolyline(QPolygonF({{21, 15}, {21, 21}, {15, 21}}));
      p.drawPolyline(QPolygonF({{9, 21}, {3, 21}, {3, 15}}));
      break;
    case Glyph::Power:
      // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock.
      // Starting at 120 degrees and sweeping 300 leaves a 60 degree gap from 60 to 120, centred on
      // the top, where the vertical stroke enters the ring.
      p.drawArc(QRectF(4, 5, 16, 16), 120 * 16, 300 * 16);
      p.drawLine(12, 2.5, 12, 11);
      break;
    case Glyph::Close:
      p.drawLine(6, 6, 18, 18);
      p.drawLine(18, 6, 6, 18);
      break;
    // Both zoom glyphs share the lens, handle and horizontal bar; only ZoomIn adds the vertical
    // bar that turns the minus into a plus.
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
      p.drawEllipse(QRectF(3, 3, 13, 13));
      p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
      p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
      if (g == Glyph::ZoomIn) p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
      break;
    case Glyph::Source:
      p.drawPolyline(QPolygonF({{3, 19}, {3, 5}, {9, 5}, {11, 8}, {21, 8}, {21, 19}, {3, 19}}));
      p.drawLine(3, 11, 21, 11);
      break;
    case Glyph::DvdMenu:
      p.drawEllipse(QRectF(3, 3, 18, 18));
      p.drawEllipse(QRectF(9.5, 9.5, 5, 5));
      break;
    case Glyph::Chapter:
      bar(3, 5, 3, 3);
      bar(3, 11, 3, 3);
      bar(3, 17, 3, 3);
      p.drawLine(9, 6.5, 21, 6.5);
      p.drawLine(9, 12.5, 21, 12.5);
      p.drawLine(9, 18.5, 21, 18.5);
      break;
    case Glyph::Bookmark:
      p.drawPolygon(QPolygonF({{6, 3}, {18, 3}, {18, 21}, {12, 16}, {6, 21}}));
      break;
    case Glyph::Capture:
      p.drawRoundedRect(QRectF(2.5, 7, 19, 13), 2, 2);
      p.drawPolyline(QPolygonF({{8, 7}, {9.5, 4}, {14.5, 4}, {16, 7}}));
      p.drawEllipse(QRectF(8.5, 9.5, 7, 7));
      break;
    case Glyph::Play: fillPoly({{6, 3}, {21, 12}, {6, 21}}); break;
    case Glyph::Pause:
      bar(5, 4, 5, 16);
      bar(14, 4, 5, 16);
      break;
    case Glyph::Stop: bar(5, 5, 14, 14); break;
    case Glyph::Step:
      fillPoly({{4, 5}, {14, 12}, {4, 19}});
      bar(16, 5, 4, 14);
      break;
    case Glyph::Eject:
      fillPoly({{4, 14}, {12, 5}, {20, 14}});
      bar(4, 17, 16, 3.5);
      break;
    case Glyph::Previous:
      bar(4, 5, 3.5, 14);
      fillPoly({{20, 5}, {9, 12}, {20, 19}});
      break;
    case Glyph::Next:
      bar(16.5, 5, 3.5, 14);
      fillPoly({{4, 5}, {15, 12}, {4, 19}});
      break;
    case Glyph::Backward:
      fillPoly({{12, 5}, {2, 12}, {12, 19}});
      fillPoly({{22, 5}, {12, 12}, {22, 19}});
      break;
    case Glyph::Forward:
      fillPoly({{2, 5}, {12, 12}, {2, 19}});
      fillPoly({{12, 5}, {22, 12}, {12, 19}});
      break;
    case Glyph::SpeedDown:
    case Glyph::VolumeDown:
      // The thicker pen is set without its own save; the restore at the end of drawGlyph puts the
      // caller's pen back.
      p.setPen(QPen(c, 3.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(5, 12, 19, 12);
      break;
    case Glyph::SpeedUp:
    case Glyph::VolumeUp:
      p.setPen(QPen(c, 3.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(5, 12, 19, 12);
      p.drawLine(12, 5, 12, 19);
      break;
    case Glyph::Clock:
      p.drawEllipse(QRectF(3, 3, 18, 18));
      p.drawPolyline(QPolygonF({{12, 7}, {12, 12}, {16, 14}}));
      break;
    case Glyph::Repeat:
      // Starting at 30 degrees and sweeping 300 leaves the gap on the right, between 330 and 30
      // degrees. The arrowhead filled next sits near the upper end of that gap, where the arc
      // starts.
      p.drawArc(QRectF(3, 4, 18, 16), 30 * 16, 300 * 16);
      fillPoly({{17, 2}, {22, 7.5}, {15.5, 9}});
      break;
    case Glyph::Effect:
      bar(3, 12, 3.5, 9);
      bar(8, 5, 3.5, 16);
      bar(13, 9, 3.5, 12);
      bar(18, 3, 3.5, 18);
      break;
    case Glyph::Speaker:
      fillPoly({{3, 9}, {8, 9}, {13, 4}, {13, 20}, {8, 15}, {3, 15}});
      // Both sound waves span -60 to +60 degrees, so they open to the right of the cone; the
      // larger rectangle gives the outer wave.
      p.drawArc(QRectF(10, 7, 8, 10), -60 * 16, 120 * 16);
      p.drawArc(QRectF(9, 3, 13, 18), -60 * 16, 120 * 16);
      break;
    case Glyph::Configure: {
      p.drawEllipse(QRectF(8, 8, 8, 8));
      for (int i = 0; i < 8; ++i) {
        // Eight spokes, one every 45 degrees, run from radius 6.5 to 9.5 around the centre
        // (12,12), just outside the hub circle of radius 4.
        const qreal a = i * M_PI / 4;
        p.drawLine(QPointF(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)),
                   QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
      }
      break;
    }
    case Glyph::Skins:
      p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
      bar(6, 6, 5, 5);
      bar(13, 13, 5, 5);
      break;
    case Glyph::About:
      p.drawEllipse(QRectF(3, 3, 18, 18));
      bar(10.8, 6.5, 2.6, 2.6);
      p.drawLine(QPointF(12, 11), QPointF(12, 17.5));
      break;
    case Glyph::PanelOpen: p.drawPolyline(QPolygonF({{5, 8}, {12, 15}, {19, 8}})); break;
    case Glyph::PanelClose: p.drawPolyline(QPolygonF({{5, 15}, {12, 8}, {19, 15}})); break;
    case Glyph::Left: fillPoly({{16, 5}, {7, 12}, {16, 19}}); break;
    case Glyph::Right: fillPoly({{8, 5}, {17, 12}, {8, 19}}); break;
    case Glyph::Up: fillPoly({{5, 16}, {12, 7}, {19, 16}}); break;
    case Glyph::Down: fillPoly({{5, 8}, {12, 17}, {19, 8}}); break;
    case Glyph::Enter:
      p.drawEllipse(QRectF(6, 6, 12, 12));
      bar(10, 10, 4, 4);
      break;
    // The speaker plans: speakers as boxes round the listener (a ring); a hollow box is a
    // speaker that is only rendered, not there.
    case Glyph::Stereo:
      speaker(1, 1);
      speaker(15, 1);
      p.drawEllipse(QRectF(8.5, 14, 7, 7));
      break;
    case Glyph::VirtualSurround:
      speaker(1, 1);
      speaker(15, 1);
      p.save();
      // The rendered speakers are hollow 6 x 6 squares. Square caps and mitre joins keep their
      // corners sharp where the round-capped default pen would blunt them.
      p.setPen(QPen(c, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.drawRect(QRectF(2, 16, 6, 6));
      p.drawRect(QRectF(16, 16, 6, 6));
      p.restore();
      p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
      break;
    case Glyph::Surround:
      speaker(1, 1);
      speaker(15, 1);
      speaker(1, 15);
      speaker(15, 15);
      p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
      break;
    case Glyph::Note:
      p.save();
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QRectF(3, 14, 9, 8));
      p.restore();
      p.drawLine(QPointF(11, 18), QPointF(11, 3));
      p.drawPolyline(QPolygonF({{11, 3}, {19, 6}, {19, 11}}));
      break;
    case Glyph::File:  // a page with a folded corner
      p.drawPolygon(QPolygonF({{5, 2}, {14, 2}, {19, 7}, {19, 22}, {5, 22}}));
      p.drawPolyline(QPolygonF({{14, 2}, {14, 7}, {19, 7}}));
      break;
  }
  p.restore();
}

}  // namespace kv::skin::art
