/*
 * Builds the four suit symbols once as unit outlines centred on the origin and places each by a
 * transform. The spade and club reuse the heart and a shared stem, merged by simplified() under a
 * winding fill so that overlapping parts become one outline. SuitPip keeps the shapes in a
 * function-local static array in the header's suit order, built on first use.
 */
#include "suit_pips.h"

#include <QTransform>

namespace zandorel::art {
namespace {

// Unit symbols in a box of -0.5 .. 0.5 on both axes.
QPainterPath Heart() {
  QPainterPath p;
  p.moveTo(0, 0.47);
  p.cubicTo(-0.16, 0.29, -0.5, 0.06, -0.5, -0.18);
  p.cubicTo(-0.5, -0.39, -0.36, -0.49, -0.24, -0.49);
  p.cubicTo(-0.11, -0.49, -0.03, -0.41, 0, -0.3);
  p.cubicTo(0.03, -0.41, 0.11, -0.49, 0.24, -0.49);
  p.cubicTo(0.36, -0.49, 0.5, -0.39, 0.5, -0.18);
  p.cubicTo(0.5, 0.06, 0.16, 0.29, 0, 0.47);
  p.closeSubpath();
  return p;
}

QPainterPath Stem() {
  QPainterPath p;
  p.moveTo(-0.035, 0.05);
  p.cubicTo(-0.03, 0.28, -0.12, 0.42, -0.22, 0.5);
  p.lineTo(0.22, 0.5);
  p.cubicTo(0.12, 0.42, 0.03, 0.28, 0.035, 0.05);
  p.closeSubpath();
  return p;
}

QPainterPath Spade() {
  QTransform t;
  t.translate(0, -0.12);
  // Points are flipped and squashed to 0.78, then lifted by 0.12, so the heart's y range of
  // -0.49..0.47 becomes about -0.49..0.26 and leaves room for the stem below.
  t.scale(1.0, -0.78);
  QPainterPath p = t.map(Heart());
  p.addPath(Stem());
  p.setFillRule(Qt::WindingFill);
  return p.simplified();
}

QPainterPath Club() {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  const double r = 0.215;
  p.addEllipse(QPointF(0, -0.265), r, r);
  p.addEllipse(QPointF(-0.265, 0.065), r, r);
  p.addEllipse(QPointF(0.265, 0.065), r, r);
  p.addEllipse(QPointF(0, -0.02), 0.12, 0.12);
  p.addPath(Stem());
  return p.simplified();
}

QPainterPath Diamond() {
  QPainterPath p;
  p.moveTo(0, -0.5);
  p.quadTo(0.17, -0.2, 0.4, 0);
  p.quadTo(0.17, 0.2, 0, 0.5);
  p.quadTo(-0.17, 0.2, -0.4, 0);
  p.quadTo(-0.17, -0.2, 0, -0.5);
  p.closeSubpath();
  return p;
}

}  // namespace

bool IsRedSuit(int suit) { return suit == kHearts || suit == kDiamonds; }

QColor SuitInk(int suit) { return IsRedSuit(suit) ? QColor(0xC4, 0x12, 0x2B) : QColor(0x16, 0x17, 0x1C); }

QPainterPath SuitPip(int suit, QPointF c, double h, bool inverted) {
  static const QPainterPath shapes[4] = {Spade(), Heart(), Club(), Diamond()};
  QTransform t;
  t.translate(c.x(), c.y());
  if (inverted) t.rotate(180);
  t.scale(h, h);
  // Each point is scaled by h, turned about the origin when inverted, then moved to c, so an
  // inverted pip turns about its own centre; suit & 3 keeps the index in the array, so 4 draws a
  // spade and 5 a heart.
  return t.map(shapes[suit & 3]);
}

}  // namespace zandorel::art
