/*
 * Paints the small pictures for the table and window, each into a painter over a given size. The
 * icon, marker and clock draw on fixed design grids (16, 64, and 100 by 44 units) scaled to the
 * size, so their coordinates are design units. The chrome button and wild frame work in pixels,
 * inset from the edges. Each function wraps its drawing in save and restore, and captions and pips
 * come from the paint kit and suit outlines.
 */
#include "table_marks.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "paint_kit.h"
#include "suit_pips.h"

namespace zandorel::art {

void PaintWindowIcon(QPainter& p, QSizeF size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // x and y scale independently, so a size that is not square stretches the icon.
  p.scale(size.width() / 16.0, size.height() / 16.0);
  QPainterPath tile;
  // The half-unit inset keeps the 1-unit rim stroke inside the square: 0.5 + 15 + 0.5 ends at 16.
  tile.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
  QLinearGradient g(0, 0, 0, 16);
  g.setColorAt(0, QColor(0xB8, 0x24, 0x2C));
  g.setColorAt(1, QColor(0x6A, 0x0C, 0x14));
  p.fillPath(tile, g);
  p.strokePath(tile, QPen(QColor(0xE2, 0xBC, 0x66), 1.0));
  p.fillPath(SuitPip(kSpades, QPointF(8, 8.2), 10), QColor(0xFF, 0xF6, 0xDC));
  p.restore();
}

void PaintChromeButton(QPainter& p, QSizeF size, Chrome which, ChromeFace face) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-pixel gold stroke on whole pixels and inside the image.
  const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
  const bool close = which == Chrome::Close;
  // These are the Normal colours. Hover brightens them, and Pressed puts the darker colour on top;
  // the close button turns red in both.
  QColor top = QColor(0x6A, 0x30, 0x18), bottom = QColor(0x2E, 0x10, 0x06);
  if (face == ChromeFace::Hover) {
    top = close ? QColor(0xE0, 0x4A, 0x3A) : QColor(0x9A, 0x54, 0x2C);
    bottom = close ? QColor(0x98, 0x18, 0x12) : QColor(0x52, 0x22, 0x0E);
  } else if (face == ChromeFace::Pressed) {
    top = close ? QColor(0x86, 0x14, 0x10) : QColor(0x3A, 0x16, 0x08);
    bottom = close ? QColor(0xB8, 0x30, 0x26) : QColor(0x5A, 0x28, 0x12);
  }
  QPainterPath body;
  body.addRoundedRect(r, 3.5, 3.5);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillPath(body, g);
  p.strokePath(body, QPen(QColor(0xD8, 0xAE, 0x58), 1.0));
  // Pressed moves the glyph half a pixel down and to the right.
  const QPointF c = r.center() + (face == ChromeFace::Pressed ? QPointF(0.5, 0.5) : QPointF(0, 0));
  // Normal uses a muted gold glyph; Hover and Pressed share a near-white one.
  const QColor glyph = face == ChromeFace::Normal ? QColor(0xF2, 0xD4, 0x86) : QColor(0xFF, 0xFB, 0xEE);
  QPen pen(glyph, 1.8, Qt::SolidLine, Qt::RoundCap);
  if (close) {
    p.setPen(pen);
    // Two diagonals, each spanning 7.2 pixels each way, form the cross.
    p.drawLine(c + QPointF(-3.6, -3.6), c + QPointF(3.6, 3.6));
    p.drawLine(c + QPointF(-3.6, 3.6), c + QPointF(3.6, -3.6));
  } else {
    p.setPen(pen);
    // Minimise is a single 8.4-pixel bar set 3.2 pixels below the centre.
    p.drawLine(c + QPointF(-4.2, 3.2), c + QPointF(4.2, 3.2));
  }
  p.restore();
}

void PaintLandlordMarker(QPainter& p, QSizeF size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size.width() / 64.0, size.height() / 64.0);
  // Crown.
  QPainterPath crown;
  crown.moveTo(12, 36);
  crown.lineTo(52, 36);
  crown.lineTo(55, 12);
  crown.lineTo(43, 24);
  crown.lineTo(32, 6);
  crown.lineTo(21, 24);
  crown.lineTo(9, 12);
  crown.closeSubpath();
  QLinearGradient cg(0, 6, 0, 36);
  cg.setColorAt(0, QColor(0xFF, 0xEC, 0x98));
  cg.setColorAt(1, QColor(0xC8, 0x84, 0x12));
  // Shape shifted 1 right and 1.5 down as a shadow, then the gradient fill over it; the ribbon
  // repeats this order.
  p.fillPath(crown.translated(1, 1.5), QColor(0, 0, 0, 80));
  p.fillPath(crown, cg);
  p.strokePath(crown, QPen(QColor(0x7A, 0x48, 0x06), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setPen(QPen(QColor(0x7A, 0x48, 0x06), 0.8));
  p.setBrush(QColor(0xFF, 0xF6, 0xD0));
  // These three dots sit on the crown path's tips at (9,12), (32,6) and (55,12); they must move
  // with them if the crown changes.
  for (QPointF tip : {QPointF(9, 12), QPointF(32, 6), QPointF(55, 12)}) p.drawEllipse(tip, 2.6, 2.6);
  p.setBrush(QColor(0xD8, 0x22, 0x2A));
  p.drawEllipse(QPointF(32, 27), 3.4, 3.4);
  p.setBrush(QColor(0x2A, 0x8E, 0xD8));
  p.drawEllipse(QPointF(20, 30), 2.2, 2.2);
  p.drawEllipse(QPointF(44, 30), 2.2, 2.2);
  // Ribbon.
  QPainterPath ribbon;
  ribbon.moveTo(2, 40);
  ribbon.lineTo(62, 40);
  ribbon.lineTo(58, 50);
  ribbon.lineTo(62, 60);
  ribbon.lineTo(2, 60);
  ribbon.lineTo(6, 50);
  // The ends have notches cut in at mid-height y 50, to x 6 on the left and x 58 on the right.
  ribbon.closeSubpath();
  QLinearGradient rg(0, 40, 0, 60);
  rg.setColorAt(0, QColor(0xE8, 0x36, 0x2E));
  rg.setColorAt(1, QColor(0x98, 0x10, 0x12));
  p.fillPath(ribbon.translated(1, 1.5), QColor(0, 0, 0, 80));
  p.fillPath(ribbon, rg);
  p.strokePath(ribbon, QPen(QColor(0xE2, 0xBC, 0x66), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The caption box spans x 8..56 and y 40..60, inside the ribbon's notches; HaloText squeezes the
  // text horizontally if it is wider than 48 units.
  HaloText(p, QStringLiteral("地主"), Font(kSans, 15, QFont::Bold), QRectF(8, 40, 48, 20), QColor(0xFF, 0xF2, 0xC0),
           QColor(0x5A, 0x06, 0x06), 1.3);
  p.restore();
}

void PaintTurnClock(QPainter& p, QSizeF size) {
  // Laid out on a 100 × 44 design: the clock in the square on the left, the plate for the seconds
  // (from x 46, where the seconds label lies) on the right.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size.width() / 100.0, size.height() / 44.0);
  // The plate: dark glass in a gold rim, so that green and red figures stand out on it.
  const QRectF plate(46, 3, 52, 38);
  QPainterPath platePath;
  platePath.addRoundedRect(plate, 7, 7);
  // Plate drawn before the next scale, so it stays in plain 100 × 44 units at x 46..98.
  p.fillPath(platePath.translated(1, 1.5), QColor(0, 0, 0, 90));
  QLinearGradient glass(plate.topLeft(), plate.bottomLeft());
  glass.setColorAt(0, QColor(0x2E, 0x26, 0x1E));
  glass.setColorAt(1, QColor(0x0E, 0x0A, 0x08));
  p.fillPath(platePath, glass);
  p.strokePath(platePath, QPen(QColor(0xD8, 0xAE, 0x4E), 1.6));
  // The clock, drawn on a 60-unit square fitted into 44.
  p.scale(44.0 / 60.0, 44.0 / 60.0);
  // The centre sits low, at y 33 of 60, leaving room above for the bells at y 15.
  const QPointF c(30, 33);
  // Bells and feet.
  QLinearGradient bell(0, 4, 0, 16);
  bell.setColorAt(0, QColor(0xFF, 0xE4, 0x8A));
  bell.setColorAt(1, QColor(0xC0, 0x80, 0x14));
  p.setPen(QPen(QColor(0x6A, 0x3A, 0x06), 1.0));
  p.setBrush(bell);
  for (int side : {-1, 1}) {
    p.save();
    p.translate(c + QPointF(side * 15, -18));
    p.rotate(side * 35);
    // The top half of an ellipse (Qt angles in sixteenths of a degree), turned 35 degrees outward
    // on each side, forms each bell.
    p.drawChord(QRectF(-8, -6, 16, 14), 0, 180 * 16);
    p.restore();
    p.drawLine(c + QPointF(side * 13, 20), c + QPointF(side * 17, 26));
  }
  // Case and face.
  QRadialGradient rim(c + QPointF(-6, -6), 30);
  rim.setColorAt(0, QColor(0xF4, 0x5A, 0x48));
  rim.setColorAt(1, QColor(0x9A, 0x12, 0x14));
  p.setBrush(rim);
  p.setPen(QPen(QColor(0x5A, 0x08, 0x08), 1.2));
  p.drawEllipse(c, 23, 23);
  QRadialGradient face(c + QPointF(-4, -5), 22);
  face.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  face.setColorAt(1, QColor(0xEC, 0xE4, 0xD2));
  p.setBrush(face);
  p.setPen(QPen(QColor(0xC9, 0x9A, 0x3C), 1.2));
  p.drawEllipse(c, 18.5, 18.5);
  // Hour marks round the rim, and the hands at ten past ten.
  p.setPen(QPen(QColor(0x5A, 0x4A, 0x3A), 1.3, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 12; ++k) {
    double a = k * M_PI / 6;
    // Marks at k 0, 3, 6 and 9 start further in, at 13.5 rather than 15.2, so they are longer; all
    // end at 16.8.
    double r0 = k % 3 == 0 ? 13.5 : 15.2;
    // Angles run clockwise from twelve o'clock: x is sin a and y is -cos a, because y grows
    // downward.
    p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * r0, c + QPointF(std::sin(a), -std::cos(a)) * 16.8);
  }
  p.setPen(QPen(QColor(0x2A, 0x20, 0x18), 2.2, Qt::SolidLine, Qt::RoundCap));
  // Hour hand at -60 degrees (ten), 9.5 long; the minute hand below at +60 degrees (two), 13 long.
  p.drawLine(c, c + QPointF(std::sin(-M_PI / 3), -std::cos(-M_PI / 3)) * 9.5);
  p.setPen(QPen(QColor(0x2A, 0x20, 0x18), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(std::sin(M_PI / 3), -std::cos(M_PI / 3)) * 13);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC8, 0x1A, 0x22));
  p.drawEllipse(c, 2, 2);
  p.setBrush(QColor(255, 255, 255, 150));
  p.drawEllipse(c + QPointF(-9, -11), 5, 2.6);
  p.restore();
}

void PaintWildFrame(QPainter& p, QSizeF size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The 2-pixel inset holds the 2.6-pixel band (1.3 each side) inside the image; the widest glow
  // reaches 2.85 out and is partly clipped.
  const QRectF r(2, 2, size.width() - 4, size.height() - 4);
  QPainterPath frame;
  frame.addRoundedRect(r, 6, 6);
  // Glow, then the gold band.
  for (int k = 3; k >= 1; --k) p.strokePath(frame, QPen(QColor(0xFF, 0xD8, 0x50, 40), 1.5 + 1.4 * k));
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0xFF, 0xF0, 0xA0));
  g.setColorAt(0.5, QColor(0xE0, 0xA0, 0x20));
  g.setColorAt(1, QColor(0xFF, 0xE0, 0x70));
  p.strokePath(frame, QPen(QBrush(g), 2.6));
  // A star badge in the bottom left corner: the card's indexes stand top left and bottom right, and in
  // a row of played cards the next card covers all of this card but its left strip.
  const QPointF b(r.left() + 9, r.bottom() - 9);
  p.setBrush(QColor(0xC8, 0x1A, 0x22));
  p.setPen(QPen(QColor(0xFF, 0xE0, 0x70), 1.2));
  p.drawEllipse(b, 7.5, 7.5);
  // The star is filled after the disc so it lies on top; its 5.2 outer radius leaves a red margin
  // inside the 7.5 disc.
  p.fillPath(Star(b, 5.2), QColor(0xFF, 0xF0, 0xA0));
  p.restore();
}

}  // namespace zandorel::art
