/*
 * Paints the speech bubble shown over a seat: a cream rounded body merged with a curved tail, an
 * optional icon (bomb, rocket or crown) in its upper part, and the saying's caption as an outlined
 * text path with a gradient fill. SayingText and BubbleSize map each Saying to its caption and
 * picture size. PaintBubble fits itself to whatever size it is given, so callers pair it with
 * BubbleSize for the same saying. InkOf picks the caption colours, and the icon helpers draw
 * around the points PaintBubble passes them. PaintBubble saves and restores the painter, so its
 * antialiasing and the icons' pen and brush changes do not reach the caller.
 */
#include "bubble_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "paint_kit.h"

namespace zandorel::art {

// Any value outside the listed enumerators falls into the default branch and shows the Pass
// caption.
QString SayingText(Saying s) {
  switch (s) {
    case Saying::Bombard: return QStringLiteral("轰炸");
    case Saying::Bomb: return QStringLiteral("炸");
    case Saying::Rocket: return QStringLiteral("火箭");
    case Saying::Landlord: return QStringLiteral("我做地主");
    case Saying::Bid10: return QStringLiteral("10分");
    case Saying::Bid20: return QStringLiteral("20分");
    case Saying::Pass: default: return QStringLiteral("过");
  }
}

// One-character captions (Bomb, Pass) share the narrowest size and the bids share a middle one.
// Landlord, with a crown over a four-character caption, is the largest, and any unlisted value
// also gets that size through the default branch.
QSize BubbleSize(Saying s) {
  switch (s) {
    case Saying::Bomb:
    case Saying::Pass: return {89, 116};
    case Saying::Bombard:
    case Saying::Rocket: return {134, 120};
    case Saying::Bid10:
    case Saying::Bid20: return {124, 116};
    case Saying::Landlord: default: return {219, 142};
  }
}

namespace {

// Draws in the caller's coordinates around centre c with body radius r. The fuse, cap and spark
// reach up and to the right past the circle, out to about 1.93r in x at the spark's outer star
// (1.38r + 0.55r). PaintBubble passes a centre moved left by 0.12 of the icon height and down by
// 0.1.
void BombIcon(QPainter& p, QPointF c, double r) {
  // A round bomb with a lit fuse.
  QPainterPath fuse;
  fuse.moveTo(c + QPointF(r * 0.55, -r * 0.7));
  fuse.cubicTo(c + QPointF(r * 0.9, -r * 1.25), c + QPointF(r * 1.25, -r * 0.9), c + QPointF(r * 1.35, -r * 1.3));
  // The fuse and then the cap are painted before the body, so the body covers their lower ends
  // where they join it.
  p.strokePath(fuse, QPen(QColor(0x6B, 0x4A, 0x2A), r * 0.16, Qt::SolidLine, Qt::RoundCap));
  QRectF cap(c.x() + r * 0.3, c.y() - r * 0.98, r * 0.5, r * 0.42);
  // Turns the cap 40 degrees about its own centre: move the centre to the origin, rotate, then
  // move it back.
  QTransform t;
  t.translate(cap.center().x(), cap.center().y());
  t.rotate(40);
  t.translate(-cap.center().x(), -cap.center().y());
  QPainterPath capPath;
  capPath.addRoundedRect(cap, 2, 2);
  p.fillPath(t.map(capPath), QColor(0x55, 0x5A, 0x62));
  // The gradient's bright centre sits at (-0.35r, -0.35r) and spreads over 1.25r, so the lower
  // right edge darkens almost to black.
  QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.25);
  g.setColorAt(0, QColor(0x7A, 0x80, 0x8C));
  g.setColorAt(0.45, QColor(0x2A, 0x2D, 0x34));
  g.setColorAt(1, QColor(0x08, 0x09, 0x0C));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawEllipse(c, r, r);
  p.setBrush(QColor(255, 255, 255, 150));
  p.drawEllipse(c + QPointF(-r * 0.38, -r * 0.4), r * 0.2, r * 0.13);
  // Spark.
  QPointF sp = c + QPointF(r * 1.38, -r * 1.33);
  // The smaller, paler star is painted over the larger orange one, giving the spark a light core.
  p.fillPath(Star(sp, r * 0.55), QColor(0xFF, 0x9A, 0x1E));
  p.fillPath(Star(sp, r * 0.3), QColor(0xFF, 0xF0, 0x8A));
}

// Works in a local frame. The painter is moved to c and turned 45 degrees, so the rocket, drawn
// nose up along negative y with its flame down to 1.55r, ends up pointing to the upper right. save
// and restore return the caller's transform.
void RocketIcon(QPainter& p, QPointF c, double r) {
  p.save();
  p.translate(c);
  p.rotate(45);
  // Flame.
  QPainterPath flame;
  flame.moveTo(-r * 0.28, r * 0.72);
  flame.cubicTo(-r * 0.3, r * 1.1, -r * 0.05, r * 1.3, 0, r * 1.55);
  flame.cubicTo(r * 0.05, r * 1.3, r * 0.3, r * 1.1, r * 0.28, r * 0.72);
  flame.closeSubpath();
  // The gradient runs from the nozzle at 0.7r to the tip at 1.55r and ends fully transparent, so
  // the flame fades out at its point.
  QLinearGradient fg(0, r * 0.7, 0, r * 1.55);
  fg.setColorAt(0, QColor(0xFF, 0xF2, 0x90));
  fg.setColorAt(0.5, QColor(0xFF, 0x9A, 0x1E));
  fg.setColorAt(1, QColor(0xE0, 0x30, 0x10, 0));
  p.fillPath(flame, fg);
  // Fins.
  QPainterPath fins;
  // Flame and fins are filled before the body, so the body hides their inner edges.
  fins.moveTo(-r * 0.3, r * 0.2);
  fins.lineTo(-r * 0.62, r * 0.78);
  fins.lineTo(-r * 0.3, r * 0.68);
  fins.closeSubpath();
  fins.moveTo(r * 0.3, r * 0.2);
  fins.lineTo(r * 0.62, r * 0.78);
  fins.lineTo(r * 0.3, r * 0.68);
  fins.closeSubpath();
  p.fillPath(fins, QColor(0xC4, 0x1A, 0x22));
  // Body.
  QPainterPath body;
  body.moveTo(0, -r * 1.2);
  body.cubicTo(r * 0.42, -r * 0.8, r * 0.36, r * 0.3, r * 0.3, r * 0.75);
  body.lineTo(-r * 0.3, r * 0.75);
  body.cubicTo(-r * 0.36, r * 0.3, -r * 0.42, -r * 0.8, 0, -r * 1.2);
  body.closeSubpath();
  QLinearGradient bg(-r * 0.4, 0, r * 0.4, 0);
  bg.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  bg.setColorAt(1, QColor(0xB8, 0xC0, 0xCC));
  p.fillPath(body, bg);
  p.strokePath(body, QPen(QColor(0x4A, 0x50, 0x5C), 0.9));
  // Nose and window.
  QPainterPath nose;
  nose.moveTo(0, -r * 1.2);
  nose.cubicTo(r * 0.22, -r * 1.0, r * 0.3, -r * 0.8, r * 0.33, -r * 0.65);
  nose.lineTo(-r * 0.33, -r * 0.65);
  nose.cubicTo(-r * 0.3, -r * 0.8, -r * 0.22, -r * 1.0, 0, -r * 1.2);
  p.fillPath(nose, QColor(0xD8, 0x22, 0x2A));
  p.setBrush(QColor(0x3A, 0x8E, 0xE0));
  p.setPen(QPen(QColor(0x4A, 0x50, 0x5C), 0.9));
  p.drawEllipse(QPointF(0, -r * 0.2), r * 0.16, r * 0.16);
  p.restore();
}

// w is the full width, the height is 0.6w, and c is the centre of that box, so base = c.y + h/2.
// With w = 50 the crown is 30 tall: the middle point reaches base - 30 and the side points base -
// 22.5.
void CrownIcon(QPainter& p, QPointF c, double w) {
  const double h = w * 0.6;
  QPainterPath crown;
  const double l = c.x() - w / 2, base = c.y() + h / 2;
  crown.moveTo(l, base);
  crown.lineTo(l + w, base);
  crown.lineTo(l + w, base - h * 0.75);
  crown.lineTo(l + w * 0.75, base - h * 0.4);
  crown.lineTo(l + w * 0.5, base - h);
  crown.lineTo(l + w * 0.25, base - h * 0.4);
  crown.lineTo(l, base - h * 0.75);
  crown.closeSubpath();
  QLinearGradient g(0, base - h, 0, base);
  g.setColorAt(0, QColor(0xFF, 0xE6, 0x8A));
  g.setColorAt(1, QColor(0xC8, 0x86, 0x16));
  p.fillPath(crown, g);
  p.strokePath(crown, QPen(QColor(0x7A, 0x4A, 0x08), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setPen(QPen(QColor(0x7A, 0x4A, 0x08), 0.8));
  // x = 0 and 1 are the side points and 0.5 the middle one. Each ball is placed at the height of
  // its own point, which matches the outline above.
  for (double x : {0.0, 0.5, 1.0}) {
    p.setBrush(QColor(0xFF, 0xF4, 0xC0));
    double y = x == 0.5 ? base - h : base - h * 0.75;
    p.drawEllipse(QPointF(l + w * x, y), w * 0.055, w * 0.055);
  }
  p.setBrush(QColor(0xD8, 0x22, 0x2A));
  p.drawEllipse(QPointF(c.x(), base - h * 0.22), w * 0.07, w * 0.07);
}

// Caption colours: top and bottom are the ends of the vertical fill gradient, and outline is the
// wide dark stroke under the glyphs.
struct Ink {
  QColor top, bottom, outline;
};

// Bombard and Bomb share orange-to-red ink and the bids share blue. Pass, and any unlisted value
// through the default branch, get grey.
Ink InkOf(Saying s) {
  switch (s) {
    case Saying::Bombard:
    case Saying::Bomb: return {QColor(0xFF, 0x7A, 0x1A), QColor(0xC8, 0x10, 0x10), QColor(0x3A, 0x06, 0x02)};
    case Saying::Rocket: return {QColor(0xFF, 0xC4, 0x2E), QColor(0xE0, 0x3A, 0x10), QColor(0x42, 0x10, 0x02)};
    case Saying::Landlord: return {QColor(0xE8, 0x2A, 0x2A), QColor(0x8E, 0x0A, 0x10), QColor(0x3A, 0x04, 0x04)};
    case Saying::Bid10:
    case Saying::Bid20: return {QColor(0x3A, 0x86, 0xE0), QColor(0x12, 0x3E, 0x96), QColor(0x06, 0x16, 0x3A)};
    case Saying::Pass: default: return {QColor(0x7C, 0x8A, 0x98), QColor(0x3A, 0x46, 0x54), QColor(0x14, 0x1A, 0x22)};
  }
}

}  // namespace

// Seats 1 and 2 set the tail's base about a quarter of the width in from the left or right and put
// its tip near that side's edge; any other seat value puts base and tip in the centre. The body
// leaves the bottom 25 units for the 22-unit tail, plus a small margin on the right and bottom for
// the shadow offset.
void PaintBubble(QPainter& p, QSizeF size, Saying s, int seat) {
  const double w = size.width(), h = size.height();
  const double tail = 22;
  const QRectF body(3, 3, w - 7, h - tail - 6);
  // The radius is the body height over 2.6, capped at 22. For the 89 x 116 Pass bubble the body is
  // 82 x 88 and 88 / 2.6 is about 33.8, so the cap of 22 applies.
  const double radius = std::min(22.0, body.height() / 2.6);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);

  // Body and tail, pointing down to the centre, down left or down right.
  QPainterPath shape;
  shape.addRoundedRect(body, radius, radius);
  QPainterPath tailPath;
  // Example for seat 1 in a 219-wide bubble: the body is 212 wide starting at 3, so baseX = 3 +
  // 55.1 = 58.1 and the tip goes to x = 6.
  double baseX = seat == 1 ? body.left() + body.width() * 0.26 : seat == 2 ? body.right() - body.width() * 0.26 : body.center().x();
  double tipX = seat == 1 ? 6 : seat == 2 ? w - 8 : body.center().x();
  double tipY = h - 4;
  // The tail's root starts 4 units above the body's bottom edge and 11 units either side of baseX,
  // so it overlaps the rounded rectangle. Its two control points are offset unequally, which gives
  // the tail a slight bend.
  tailPath.moveTo(baseX - 11, body.bottom() - 4);
  tailPath.quadTo(QPointF((baseX + tipX) / 2 - 4, body.bottom() + tail * 0.45), QPointF(tipX, tipY));
  tailPath.quadTo(QPointF((baseX + tipX) / 2 + 6, body.bottom() + tail * 0.3), QPointF(baseX + 11, body.bottom() - 4));
  tailPath.closeSubpath();
  // Uniting body and tail into one outline lets the shadow, fill and border treat them as a single
  // shape, with no border drawn across the tail's root.
  shape = shape.united(tailPath);

  // The shadow is the same outline moved by (1.5, 2.5) and painted first in translucent black, so
  // the bubble covers all but its offset edge.
  p.fillPath(shape.translated(1.5, 2.5), QColor(0, 0, 0, 70));
  QLinearGradient fill(body.topLeft(), body.bottomLeft());
  fill.setColorAt(0, QColor(0xFF, 0xFF, 0xFD));
  fill.setColorAt(1, QColor(0xF6, 0xEA, 0xC8));
  p.fillPath(shape, fill);
  p.strokePath(shape, QPen(QColor(0xB8, 0x8A, 0x32), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath innerLine;
  innerLine.addRoundedRect(body.adjusted(3.5, 3.5, -3.5, -3.5), radius - 3, radius - 3);
  p.strokePath(innerLine, QPen(QColor(255, 255, 255, 200), 1.0));

  // Icon over the saying, when the saying has one.
  const bool icon = s == Saying::Bombard || s == Saying::Bomb || s == Saying::Rocket || s == Saying::Landlord;
  // With no icon, the caption gets the whole body less 8 units at each side and 6 at the top and
  // bottom.
  QRectF textBox = body.adjusted(8, 6, -8, -6);
  if (icon) {
    // The icon takes 36% of the body height below a 6-unit margin, and the text box then starts 1
    // unit under it. For Landlord the body is 114 tall, so iconH is about 41, the crown is about
    // 51 wide and the text box top moves to about 51.
    const double iconH = body.height() * 0.36;
    QPointF ic(body.center().x(), body.top() + 6 + iconH / 2);
    // Each icon gets its own scale from iconH: rocket radius 0.5, crown width 1.25 and bomb radius
    // 0.36, with small nudges to the centre.
    if (s == Saying::Rocket) RocketIcon(p, ic + QPointF(0, -1), iconH * 0.5);
    else if (s == Saying::Landlord) CrownIcon(p, ic + QPointF(0, 2), iconH * 1.25);
    else BombIcon(p, ic + QPointF(-iconH * 0.12, iconH * 0.1), iconH * 0.36);
    textBox.setTop(body.top() + 6 + iconH + 1);
  }
  const QString text = SayingText(s);
  // The font size is 82% of the text box height, capped at 44, or at 42 for captions of three or
  // more characters. For Pass the box is 76 tall and 76 * 0.82 is about 62, so the cap of 44
  // applies.
  const double px = std::min(textBox.height() * 0.82, text.size() >= 3 ? 42.0 : 44.0);
  QPainterPath path = CentredText(text, Font(kSans, px, QFont::Bold), textBox.center(), textBox.width());
  const Ink ink = InkOf(s);
  // Three layers, widest first: a 4.5-unit dark outline, a 2-unit white stroke over its middle,
  // then the gradient fill over the glyphs. Together they leave a dark edge, a white rim and
  // coloured letters.
  p.strokePath(path, QPen(ink.outline, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.strokePath(path, QPen(QColor(0xFF, 0xFF, 0xFF), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The gradient spans the text path's own bounds rather than the text box, so the top and bottom
  // colours meet the actual tops and bottoms of the glyphs.
  QRectF tb = path.boundingRect();
  QLinearGradient tg(tb.topLeft(), tb.bottomLeft());
  tg.setColorAt(0, ink.top);
  tg.setColorAt(1, ink.bottom);
  p.fillPath(path, tg);
  p.restore();
}

}  // namespace zandorel::art
