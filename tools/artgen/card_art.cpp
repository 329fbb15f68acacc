/*
 * Paints card faces, single card backs and fans of backs as QPainter paths. Faces are drawn on a
 * fixed 92 x 122 design card that PaintCardFace scales to the picture. Ranks up to 10 are number
 * cards, 11 to 14 are J, Q, K and A, 15 is drawn as a 2 with two pips, and 16 and 17 are the
 * jokers. Backs use their own 78 x 103 design size: DrawBack paints one into any rectangle,
 * PaintCardBack is its fully patterned form, and PaintBackFan arcs n backs and scales the fan to
 * fit. The helpers draw in design units inside the scaled frame their caller sets up.
 */
#include "card_art.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint_kit.h"
#include "suit_pips.h"

namespace zandorel::art {
namespace {

// Faces are designed on a 92 x 122 card and scaled to the picture.
constexpr double kW = 92, kH = 122;
const char* const kIndexFamily = "C059";

// Ranks 11 to 15 become a letter or "2", and any other value prints as its number. Rank 10 reads
// "10" and gets the wider index slot in CornerIndex.
QString RankText(int rank) {
  switch (rank) {
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    case 14: return QStringLiteral("A");
    case 15: return QStringLiteral("2");
    default: return QString::number(rank);
  }
}

void CardBody(QPainter& p, const QColor& paperTop, const QColor& paperBottom) {
  QRectF r(0.5, 0.5, kW - 1, kH - 1);
  QPainterPath body;
  body.addRoundedRect(r, 6.5, 6.5);
  QLinearGradient g(0, 0, kW * 0.3, kH);
  g.setColorAt(0, paperTop);
  g.setColorAt(1, paperBottom);
  p.fillPath(body, g);
  p.strokePath(body, QPen(QColor(0x6e, 0x68, 0x5a), 1.0));
  QPainterPath inner;
  inner.addRoundedRect(r.adjusted(1, 1, -1, -1), 5.5, 5.5);
  p.strokePath(inner, QPen(QColor(255, 255, 255, 200), 0.8));
}

// Rank and suit in the top left corner, and the same turned over in the bottom right.
void CornerIndex(QPainter& p, const QString& rank, int suit, const QColor& ink) {
  // The second pass turns the frame 180 degrees about the card's centre (move to the far corner,
  // then rotate), so the same coordinates land upside down in the bottom right.
  for (int turn = 0; turn < 2; ++turn) {
    p.save();
    if (turn) {
      p.translate(kW, kH);
      p.rotate(180);
    }
    QFont f = Font(kIndexFamily, 23, QFont::Bold);
    QPainterPath text;
    // The rank is laid out at the origin. The transform then moves the top centre of its box to
    // (11, 5) and squeezes it horizontally only when it is wider than 14 units (16.5 for two
    // characters). A 20-wide "10" gets k = 16.5 / 20 = 0.825.
    text.addText(0, 0, f, rank);
    QRectF box = text.boundingRect();
    double maxW = rank.size() > 1 ? 16.5 : 14.0;
    double k = std::min(1.0, maxW / box.width());
    QTransform t;
    t.translate(11.0, 5.0);
    t.scale(k, 1.0);
    t.translate(-box.center().x(), -box.top());
    p.fillPath(t.map(text), ink);
    p.fillPath(SuitPip(suit, QPointF(11.0, 32.5), 12.5), ink);
    p.restore();
  }
}

// The gradient runs diagonally across the pip's box, from a lightened ink at the top left to the
// plain ink. Black suits are lightened by 2.2 and red ones by 1.18.
void Pip(QPainter& p, int suit, double x, double y, double h, bool inverted) {
  QPainterPath pip = SuitPip(suit, QPointF(x, y), h, inverted);
  QColor ink = SuitInk(suit);
  QLinearGradient g(x - h / 2, y - h / 2, x + h / 2, y + h / 2);
  g.setColorAt(0, Shade(ink, IsRedSuit(suit) ? 1.18 : 2.2));
  g.setColorAt(1, ink);
  p.fillPath(pip, g);
}

// Pips sit in three columns (x 31, 46, 61) between rows at y 26 and 96, with the middle row at 61
// and the thirds at about 49.3 and 72.7 for nine and ten. Counts outside 2 to 10 leave the list
// empty, so nothing is drawn. Nine and ten get slightly smaller pips.
void NumberPips(QPainter& p, int suit, int count) {
  const double L = 31, C = 46, R = 61;
  const double top = 26, bottom = 96, mid = (top + bottom) / 2;
  const double q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
  std::vector<QPointF> at;
  auto pair = [&](double y) {
    at.push_back({L, y});
    at.push_back({R, y});
  };
  switch (count) {
    case 2: at = {{C, top}, {C, bottom}}; break;
    case 3: at = {{C, top}, {C, mid}, {C, bottom}}; break;
    case 4: pair(top); pair(bottom); break;
    case 5: pair(top); pair(bottom); at.push_back({C, mid}); break;
    case 6: pair(top); pair(mid); pair(bottom); break;
    // Seven adds a centre pip halfway between the top and middle rows, at y 43.5. Eight also adds
    // one at 78.5.
    case 7: pair(top); pair(mid); pair(bottom); at.push_back({C, (top + mid) / 2}); break;
    case 8:
      pair(top); pair(mid); pair(bottom);
      at.push_back({C, (top + mid) / 2});
      at.push_back({C, (mid + bottom) / 2});
      break;
    // Nine puts its odd pip on the middle row. Ten puts centre pips at about 37.7 and 84.3,
    // between the outer rows and the thirds.
    case 9: pair(top); pair(q1); pair(q2); pair(bottom); at.push_back({C, mid}); break;
    case 10:
      pair(top); pair(q1); pair(q2); pair(bottom);
      at.push_back({C, (top + q1) / 2});
      at.push_back({C, (q2 + bottom) / 2});
      break;
    default: break;
  }
  const double h = count >= 9 ? 17.5 : 19.0;
  // Pips below the middle are drawn inverted. The 0.1 margin keeps pips on the middle row, whose y
  // equals mid exactly, upright.
  for (const QPointF& c : at) Pip(p, suit, c.x(), c.y(), h, c.y() > mid + 0.1);
}

// The ace's single pip sits at the card's centre. The spade gets a soft glow and two gold rings
// behind it, and a smaller pip (38 against 42) so it fits inside them.
void AcePip(QPainter& p, int suit) {
  const QPointF c(46, 61);
  if (suit == kSpades) {
    // The ace of spades carries an engraved ring around its pip.
    QRadialGradient g(c, 30);
    g.setColorAt(0, QColor(0xf6, 0xe7, 0xb8, 120));
    g.setColorAt(1, QColor(0xf6, 0xe7, 0xb8, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 30, 30);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xb0, 0x8a, 0x3a), 1.0));
    p.drawEllipse(c, 27, 27);
    p.setPen(QPen(QColor(0xb0, 0x8a, 0x3a, 140), 0.7));
    p.drawEllipse(c, 24.5, 24.5);
  }
  Pip(p, suit, c.x(), c.y(), suit == kSpades ? 38 : 42, false);
}

// The tips are spaced evenly from the left edge to the right, with a valley at 0.35 of the height
// halfway between each pair and shoulders at 0.55. Tracing from right to left keeps the outline
// one closed loop. points must be at least 2, since points - 1 divides the spacing. With w = 22
// and 3 points, the tips are at left, left + 11 and left + 22 and the valleys at left + 5.5 and
// left + 16.5. The balls above the tips fill together with the body under WindingFill.
QPainterPath Crown(QPointF c, double w, int points) {
  // A crown with `points` tips, its base centred on c.
  QPainterPath path;
  const double h = w * 0.62;
  const double left = c.x() - w / 2, base = c.y();
  path.moveTo(left, base);
  path.lineTo(left + w, base);
  path.lineTo(left + w, base - h * 0.55);
  for (int i = points - 1; i >= 0; --i) {
    double tipX = left + w * (double(i) / (points - 1));
    double valleyX = left + w * ((double(i) + 0.5) / (points - 1));
    if (i < points - 1) path.lineTo(valleyX, base - h * 0.35);
    path.lineTo(tipX, base - h);
  }
  path.lineTo(left, base - h * 0.55);
  path.closeSubpath();
  for (int i = 0; i < points; ++i) path.addEllipse(QPointF(left + w * (double(i) / (points - 1)), base - h - 1.2), 1.7, 1.7);
  path.setFillRule(Qt::WindingFill);
  return path;
}

// c is the middle of the cap's lower edge and h = 0.42w. The curved top rises to about 1.1h above
// c, and the feather, a closed blade of two curves, leans right and reaches 2h above c.
// WindingFill fills the overlapping parts as one shape.
QPainterPath Beret(QPointF c, double w) {
  // The jack's soft cap with a feather standing up from its band.
  QPainterPath path;
  const double h = w * 0.42;
  path.moveTo(c.x() - w / 2, c.y());
  path.cubicTo(c.x() - w * 0.55, c.y() - h * 1.45, c.x() + w * 0.55, c.y() - h * 1.45, c.x() + w / 2, c.y());
  path.cubicTo(c.x() + w * 0.2, c.y() + h * 0.12, c.x() - w * 0.2, c.y() + h * 0.12, c.x() - w / 2, c.y());
  path.closeSubpath();
  path.addEllipse(QPointF(c.x(), c.y() - h * 1.12), 1.8, 1.8);
  QPainterPath feather;
  feather.moveTo(c.x() + w * 0.22, c.y() - h * 0.7);
  feather.cubicTo(c.x() + w * 0.3, c.y() - h * 1.5, c.x() + w * 0.5, c.y() - h * 1.9, c.x() + w * 0.66, c.y() - h * 2.0);
  feather.cubicTo(c.x() + w * 0.58, c.y() - h * 1.6, c.x() + w * 0.46, c.y() - h * 1.1, c.x() + w * 0.34, c.y() - h * 0.6);
  feather.closeSubpath();
  path.addPath(feather);
  path.setFillRule(Qt::WindingFill);
  return path;
}

// The panel runs from x 20 to 72, centred on the card. It is painted in order: tinted ground, a
// faint clipped suit pattern, gold and ink rules, corner diamonds, the headdress, the rank letter
// and a pip at the foot.
void CourtPanel(QPainter& p, int suit, int rank) {
  const QColor ink = SuitInk(suit);
  const QColor gold(0xC9, 0x9A, 0x3C);
  QRectF frame(20, 13, 52, 96);
  QPainterPath panel;
  panel.addRoundedRect(frame, 3, 3);
  QLinearGradient g(frame.topLeft(), frame.bottomLeft());
  QColor tint = IsRedSuit(suit) ? QColor(0xFB, 0xEC, 0xE4) : QColor(0xEC, 0xEF, 0xF4);
  g.setColorAt(0, QColor(0xFF, 0xF8, 0xE6));
  g.setColorAt(1, tint);
  p.fillPath(panel, g);
  // A faint diaper of the suit behind the monogram.
  p.save();
  p.setClipPath(panel);
  QColor faint = WithAlpha(ink, 20);
  // 12 rows of 7 pips every 8 units, with odd rows shifted 4 units to stagger them. The clip hides
  // pips that spill past the panel, and the restore below removes it before the border is stroked.
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 7; ++col) {
      QPointF at(frame.left() + 4 + col * 8.0 + (row % 2) * 4.0, frame.top() + 5 + row * 8.0);
      p.fillPath(SuitPip(suit, at, 4.2), faint);
    }
  p.restore();
  p.strokePath(panel, QPen(gold, 1.4));
  QPainterPath inner;
  inner.addRoundedRect(frame.adjusted(2.5, 2.5, -2.5, -2.5), 1.5, 1.5);
  p.strokePath(inner, QPen(WithAlpha(ink, 150), 0.7));
  // Small gold diamonds in the corners of the frame.
  for (QPointF c : {frame.topLeft() + QPointF(6, 6), frame.topRight() + QPointF(-6, 6),
                    frame.bottomLeft() + QPointF(6, -6), frame.bottomRight() + QPointF(-6, -6)}) {
    QPainterPath d;
    d.moveTo(c + QPointF(0, -2.4));
    d.lineTo(c + QPointF(2.4, 0));
    d.lineTo(c + QPointF(0, 2.4));
    d.lineTo(c + QPointF(-2.4, 0));
    d.closeSubpath();
    p.fillPath(d, gold);
  }

  // Headdress, monogram and pip.
  const QPointF head(46, 35);
  // The jack (11) gets the beret, the king (13) a 26-wide crown with five tips, and the queen or
  // any other court rank a 22-wide crown with three.
  QPainterPath crown = rank == 11 ? Beret(head, 26) : Crown(head, rank == 13 ? 26 : 22, rank == 13 ? 5 : 3);
  QLinearGradient cg(head.x(), head.y() - 16, head.x(), head.y());
  cg.setColorAt(0, QColor(0xF7, 0xD8, 0x7A));
  cg.setColorAt(1, QColor(0xB8, 0x86, 0x2B));
  p.fillPath(crown, cg);
  p.strokePath(crown, QPen(QColor(0x7a, 0x55, 0x18), 0.7));
  // A jewel band for the crowns.
  if (rank != 11) p.fillPath(SuitPip(kDiamonds, head + QPointF(0, -4.5), 5), ink);

  // The letter is stroked in light gold first and filled over it, which leaves a gold rim around
  // the ink.
  QPainterPath letter = CentredText(RankText(rank), Font(kIndexFamily, 44, QFont::Bold), QPointF(46, 64));
  p.strokePath(letter, QPen(QColor(0xE8, 0xC7, 0x6A), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.fillPath(letter, ink);
  Pip(p, suit, 46, 93, 15, false);
}

// c is the horizontal centre and sets the band's top line. The side lobes are painted before the
// middle one (order 0, 2, 1), so the middle horn lies over them. Big jokers get red, blue and
// green lobes with gold bells, small jokers greys.
void JokerCap(QPainter& p, QPointF c, bool big) {
  // A jester's cap of three lobes with bells, over a band, and a face below.
  const QColor bigLobes[3] = {QColor(0xC4, 0x12, 0x2B), QColor(0x2A, 0x4F, 0xB0), QColor(0x1E, 0x8A, 0x4C)};
  const QColor smallLobes[3] = {QColor(0x26, 0x26, 0x2B), QColor(0x6A, 0x6C, 0x73), QColor(0x26, 0x26, 0x2B)};
  const QColor* lobes = big ? bigLobes : smallLobes;
  const QColor bell = big ? QColor(0xF2, 0xC1, 0x3E) : QColor(0xB8, 0xBB, 0xC2);
  const QColor outline = big ? QColor(0x4a, 0x1a, 0x10) : QColor(0x10, 0x10, 0x12);
  const double bandY = c.y();
  // Lobes: left, middle, right, each a curved horn ending in a bell.
  const QPointF tips[3] = {c + QPointF(-21, -13), c + QPointF(0, -27), c + QPointF(21, -13)};
  const double baseX[3][2] = {{-15, -4}, {-6, 6}, {4, 15}};
  for (int i : {0, 2, 1}) {
    QPainterPath lobe;
    lobe.moveTo(c.x() + baseX[i][0], bandY);
    QPointF t = tips[i];
    // The outer lobes' control points are pushed 6 units outward, so those horns bow away from the
    // centre.
    lobe.quadTo(QPointF((c.x() + baseX[i][0] + t.x()) / 2 - (i == 0 ? 6 : 0), t.y() + 10), t);
    lobe.quadTo(QPointF((c.x() + baseX[i][1] + t.x()) / 2 + (i == 2 ? 6 : 0), t.y() + 14), QPointF(c.x() + baseX[i][1], bandY));
    lobe.closeSubpath();
    QLinearGradient g(t, QPointF(t.x(), bandY));
    g.setColorAt(0, Shade(lobes[i], 1.35));
    g.setColorAt(1, lobes[i]);
    p.fillPath(lobe, g);
    p.strokePath(lobe, QPen(outline, 0.8));
    QRadialGradient bg(t + QPointF(-0.8, -0.8), 3.6);
    bg.setColorAt(0, QColor(255, 255, 240));
    bg.setColorAt(1, bell);
    p.setBrush(bg);
    p.setPen(QPen(outline, 0.6));
    p.drawEllipse(t, 3.2, 3.2);
  }
  // Band with little diamonds.
  QRectF band(c.x() - 17, bandY - 1, 34, 6);
  QPainterPath bp;
  bp.addRoundedRect(band, 2.5, 2.5);
  p.fillPath(bp, big ? QColor(0xE9, 0xB8, 0x3A) : QColor(0x9A, 0x9D, 0xA5));
  p.strokePath(bp, QPen(outline, 0.7));
  // Five diamonds spaced 6.5 units apart, from 13 units left of the centre to 13 right.
  for (int k = -2; k <= 2; ++k) p.fillPath(SuitPip(kDiamonds, QPointF(c.x() + k * 6.5, bandY + 2), 4), big ? QColor(0xC4, 0x12, 0x2B) : QColor(0x26, 0x26, 0x2B));
  // Face: a smiling mask.
  QPointF f = c + QPointF(0, 15);
  p.setPen(QPen(outline, 0.8));
  p.setBrush(big ? QColor(0xFF, 0xEB, 0xD2) : QColor(0xF2, 0xF2, 0xF2));
  p.drawEllipse(f, 11, 10.5);
  p.setBrush(outline);
  p.setPen(Qt::NoPen);
  p.drawEllipse(f + QPointF(-4, -2.5), 1.4, 1.8);
  p.drawEllipse(f + QPointF(4, -2.5), 1.4, 1.8);
  QPainterPath smile;
  smile.moveTo(f + QPointF(-5, 2.5));
  smile.quadTo(f + QPointF(0, 8.5), f + QPointF(5, 2.5));
  p.strokePath(smile, QPen(big ? QColor(0xC4, 0x12, 0x2B) : outline, 1.3, Qt::SolidLine, Qt::RoundCap));
  if (big) {
    p.setBrush(QColor(0xF0, 0x70, 0x70, 110));
    p.drawEllipse(f + QPointF(-6.5, 2.5), 2.3, 1.6);
    p.drawEllipse(f + QPointF(6.5, 2.5), 2.3, 1.6);
  }
  // Ruff collar.
  QPainterPath ruff;
  // Five overlapping ellipses 6 units apart. simplified merges them into one outline, so the
  // stroke follows only the outer edge and does not cross each overlap.
  for (int k = 0; k < 5; ++k) ruff.addEllipse(QPointF(f.x() - 12 + k * 6, f.y() + 12.5), 3.6, 2.6);
  ruff.setFillRule(Qt::WindingFill);
  p.fillPath(ruff.simplified(), big ? QColor(0xF7, 0xE3, 0x9B) : QColor(0xD5, 0xD7, 0xDC));
  p.strokePath(ruff.simplified(), QPen(outline, 0.6));
}

// big selects red ink, gold and warm colours; otherwise near-black and greys are used throughout.
void JokerFace(QPainter& p, bool big) {
  const QColor ink = big ? QColor(0xC4, 0x12, 0x2B) : QColor(0x16, 0x17, 0x1C);
  // Vertical JOKER in both corners.
  const QString word = QStringLiteral("JOKER");
  QFont f = Font(kIndexFamily, 11.5, QFont::Bold);
  for (int turn = 0; turn < 2; ++turn) {
    p.save();
    if (turn) {
      p.translate(kW, kH);
      p.rotate(180);
    }
    // JOKER is set one letter per line, 11 units apart from y 10.5, so the fifth letter sits at
    // 54.5 and the star below it at 67.
    for (int i = 0; i < word.size(); ++i) p.fillPath(CentredText(word.mid(i, 1), f, QPointF(10.5, 10.5 + i * 11.0)), ink);
    p.fillPath(Star(QPointF(10.5, 67), 5.2), big ? QColor(0xE0, 0xA8, 0x2A) : QColor(0x55, 0x57, 0x5E));
    p.restore();
  }
  // Centre panel.
  QRectF frame(21, 14, 50, 94);
  QPainterPath panel;
  panel.addRoundedRect(frame, 4, 4);
  QLinearGradient g(frame.topLeft(), frame.bottomLeft());
  if (big) {
    g.setColorAt(0, QColor(0xFF, 0xF4, 0xD6));
    g.setColorAt(1, QColor(0xFB, 0xDD, 0xC8));
  } else {
    g.setColorAt(0, QColor(0xF8, 0xF8, 0xF6));
    g.setColorAt(1, QColor(0xE2, 0xE3, 0xE6));
  }
  p.fillPath(panel, g);
  p.strokePath(panel, QPen(big ? QColor(0xC9, 0x9A, 0x3C) : QColor(0x6A, 0x6C, 0x73), 1.2));
  JokerCap(p, QPointF(46, 48), big);
  QPainterPath name = CentredText(big ? QStringLiteral("大王") : QStringLiteral("小王"), Font(kSerif, 17, QFont::Black), QPointF(46, 96));
  if (big) p.strokePath(name, QPen(QColor(0xF7, 0xD8, 0x7A), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.fillPath(name, ink);
}

}  // namespace

// The design card is scaled separately in x and y to fill size. Ranks 16 and above are jokers,
// with 17 as the big one and every other value as the small one, and suit is not used for them.
// Among the others, 15 gets two pips, 14 the ace pip and 11 to 13 the court panel.
void PaintCardFace(QPainter& p, QSizeF size, int suit, int rank) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size.width() / kW, size.height() / kH);
  if (rank >= 16) {
    bool big = rank == 17;
    CardBody(p, big ? QColor(0xFF, 0xFD, 0xF6) : QColor(0xFF, 0xFF, 0xFF), big ? QColor(0xF5, 0xEC, 0xDB) : QColor(0xEE, 0xEE, 0xEC));
    JokerFace(p, big);
  } else {
    CardBody(p, QColor(0xFF, 0xFE, 0xFA), QColor(0xF3, 0xEF, 0xE4));
    CornerIndex(p, RankText(rank), suit, SuitInk(suit));
    if (rank <= 10) NumberPips(p, suit, rank);
    else if (rank == 15) NumberPips(p, suit, 2);
    else if (rank == 14) AcePip(p, suit);
    else CourtPanel(p, suit, rank);
  }
  p.restore();
}

namespace {

constexpr double kBackW = 78, kBackH = 103;

// Eight petals at 45-degree steps, alternating long (r) and short (0.62r). Each is built upright
// from the centre and then rotated into place, and WindingFill fills their overlap near the
// centre. A small disc in the field colour and a lighter jewel cover the point where they meet.
void Rosette(QPainter& p, QPointF c, double r, const QColor& gold, const QColor& field) {
  // Four petals and four leaves around a jewel.
  QPainterPath petals;
  petals.setFillRule(Qt::WindingFill);
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    double len = (i % 2) ? r * 0.62 : r;
    double wid = (i % 2) ? r * 0.2 : r * 0.3;
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotateRadians(a);
    QPainterPath petal;
    petal.moveTo(0, 0);
    petal.cubicTo(wid, -len * 0.35, wid * 0.6, -len * 0.85, 0, -len);
    petal.cubicTo(-wid * 0.6, -len * 0.85, -wid, -len * 0.35, 0, 0);
    petals.addPath(t.map(petal));
  }
  QRadialGradient g(c, r);
  g.setColorAt(0, Shade(gold, 1.25));
  g.setColorAt(1, gold);
  p.fillPath(petals, g);
  p.setPen(Qt::NoPen);
  p.setBrush(field);
  p.drawEllipse(c, r * 0.2, r * 0.2);
  p.setBrush(Shade(gold, 1.3));
  p.drawEllipse(c, r * 0.11, r * 0.11);
}

}  // namespace

namespace {

// A back; `patterned` false leaves out the field's pattern and medallion (the cards under the top
// one of a fan show only a sliver of their edge).
void DrawBack(QPainter& p, const QRectF& r, BackStyle style, bool patterned) {
  // The painter is moved to r's corner and scaled, so everything below uses the 78 x 103 design
  // units. The field is a radial gradient inset 4 units. Its pattern is clipped to it inside a
  // nested save, so the clip ends before the frame and medallion are drawn.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(r.topLeft());
  p.scale(r.width() / kBackW, r.height() / kBackH);
  const bool a = style == BackStyle::A;
  const QColor field = a ? QColor(0x9E, 0x12, 0x24) : QColor(0x14, 0x2C, 0x6B);
  const QColor fieldDeep = a ? QColor(0x6A, 0x08, 0x16) : QColor(0x0A, 0x18, 0x42);
  const QColor gold(0xD8, 0xB0, 0x55);

  QRectF card(0.5, 0.5, kBackW - 1, kBackH - 1);
  QPainterPath body;
  body.addRoundedRect(card, 5.5, 5.5);
  p.fillPath(body, QColor(0xFB, 0xF8, 0xF0));
  p.strokePath(body, QPen(QColor(0x5a, 0x52, 0x48), 0.9));

  QRectF fr = card.adjusted(4, 4, -4, -4);
  QPainterPath fieldPath;
  fieldPath.addRoundedRect(fr, 3, 3);
  QRadialGradient fg(fr.center(), fr.height() * 0.7);
  fg.setColorAt(0, Shade(field, 1.18));
  fg.setColorAt(0.6, field);
  fg.setColorAt(1, fieldDeep);
  p.fillPath(fieldPath, fg);

  p.save();
  p.setClipPath(fieldPath);
  // Unpatterned backs draw nothing here and return after the corner ornaments below, keeping only
  // the field colour, frame and ornaments.
  if (!patterned) {
  } else if (a) {
    // A gold lattice, crossing at the centre of the card, with a dot at every crossing.
    const double step = 7.0;
    // The lines are x - y = u and x + y = v, with u and v stepping by 7. u0 and v0 are the card
    // centre's u (-12.5) and v (90.5) reduced modulo 7, so one line of each family passes through
    // the centre (39, 51.5).
    const double u0 = std::fmod(kBackW / 2 - kBackH / 2, step), v0 = std::fmod(kBackW / 2 + kBackH / 2, step);
    p.setPen(QPen(WithAlpha(gold, 110), 0.7));
    for (int k = -30; k <= 30; ++k) {
      double u = u0 + k * step, v = v0 + (k + 15) * step;
      p.drawLine(QPointF(u, 0), QPointF(u + kBackH, kBackH));      // x - y = u
      p.drawLine(QPointF(v, 0), QPointF(v - kBackH, kBackH));      // x + y = v
    }
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(gold, 170));
    for (int i = -30; i <= 30; ++i)
      for (int k = -5; k <= 40; ++k) {
        double u = u0 + i * step, v = v0 + k * step;
        // Lines x - y = u and x + y = v cross at ((u + v) / 2, (v - u) / 2). Only crossings within
        // 2 units of the card are drawn, and the clip trims those outside the field.
        QPointF x((u + v) / 2, (v - u) / 2);
        if (x.x() > -2 && x.x() < kBackW + 2 && x.y() > -2 && x.y() < kBackH + 2) p.drawEllipse(x, 0.9, 0.9);
      }
  } else {
    // Nested gold diamonds over a fine check.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    // 4-unit squares on every other cell of each 4-unit row, with the start moving between 4 and 0
    // on alternate rows to form a check.
    for (int y = 0; y < int(kBackH); y += 4)
      for (int x = (y / 4) % 2 ? 0 : 4; x < int(kBackW); x += 8) p.drawRect(QRectF(x, y, 4, 4));
    p.setBrush(Qt::NoBrush);
    QPointF c = fr.center();
    // Nine diamonds at 6.5-unit steps, each 1.3 times taller than wide, with every third one
    // stronger and thicker. The larger ones spread past the field and are cut by the clip.
    for (int k = 1; k <= 9; ++k) {
      double s = k * 6.5;
      QPainterPath d;
      d.moveTo(c + QPointF(0, -s * 1.3));
      d.lineTo(c + QPointF(s, 0));
      d.lineTo(c + QPointF(0, s * 1.3));
      d.lineTo(c + QPointF(-s, 0));
      d.closeSubpath();
      p.strokePath(d, QPen(WithAlpha(gold, k % 3 == 0 ? 170 : 80), k % 3 == 0 ? 1.0 : 0.6));
    }
  }
  p.restore();

  // Inner gold frame and the medallion.
  QPainterPath frame;
  frame.addRoundedRect(fr.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
  p.strokePath(frame, QPen(gold, 1.0));
  p.strokePath(fieldPath, QPen(Shade(fieldDeep, 0.8), 0.8));
  QPointF c = fr.center();
  // Corner ornaments on the frame.
  for (QPointF k : {fr.topLeft() + QPointF(6.5, 6.5), fr.topRight() + QPointF(-6.5, 6.5),
                    fr.bottomLeft() + QPointF(6.5, -6.5), fr.bottomRight() + QPointF(-6.5, -6.5)})
    p.fillPath(SuitPip(kDiamonds, k, 6), gold);
  // This restore closes the save at the top of the function, so the early return leaves the
  // painter as it was.
  if (!patterned) {
    p.restore();
    return;
  }
  QRadialGradient mg(c, 17);
  mg.setColorAt(0, Shade(field, 1.3));
  mg.setColorAt(1, fieldDeep);
  p.setBrush(mg);
  p.setPen(QPen(gold, 1.4));
  // Style A gets an oval medallion with an inner ring and a rosette; style B gets a diamond
  // holding a star and a small ring.
  if (a) {
    p.drawEllipse(c, 15, 19);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(gold, 150), 0.6));
    p.drawEllipse(c, 12.5, 16.5);
    Rosette(p, c, 11, gold, fieldDeep);
  } else {
    QPainterPath d;
    d.moveTo(c + QPointF(0, -21));
    d.lineTo(c + QPointF(16, 0));
    d.lineTo(c + QPointF(0, 21));
    d.lineTo(c + QPointF(-16, 0));
    d.closeSubpath();
    p.drawPath(d);
    QLinearGradient sg(c + QPointF(0, -10), c + QPointF(0, 10));
    sg.setColorAt(0, Shade(gold, 1.3));
    sg.setColorAt(1, gold);
    p.fillPath(Star(c, 10.5), sg);
    p.setPen(QPen(WithAlpha(gold, 150), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 3, 3);
  }
  p.restore();
}

}  // namespace

void PaintCardBack(QPainter& p, const QRectF& r, BackStyle style) { DrawBack(p, r, style, true); }

// Interpolates linearly from a single back (78 x 103) at n = 1 to the style's maximum at n = 20,
// with n clamped to 1..20. Style A with n = 10 gives t = 9 / 19, about 0.474: width 78 + 137 *
// 0.474, about 142.9, rounds to 143, and height 103 + 45 * 0.474, about 124.3, rounds to 124.
QSize FanSize(int n, BackStyle style) {
  const int maxW = style == BackStyle::A ? 215 : 230;
  const int maxH = style == BackStyle::A ? 148 : 169;
  const double t = double(std::clamp(n, 1, 20) - 1) / 19.0;
  return QSize(int(std::lround(kBackW + (maxW - kBackW) * t)), int(std::lround(kBackH + (maxH - kBackH) * t)));
}

void PaintBackFan(QPainter& p, QSizeF size, int n, BackStyle style) {
  // Cards turn about a point well below the hand; the spread is chosen so that the fan's box has
  // the picture's proportions, then the fan is scaled to fill it.
  const double radius = kBackH * 0.8;
  // Card i's rectangle is centred horizontally on the origin with its centre radius units above
  // it, then turned about the origin by (i - (n - 1) / 2) * step degrees. The middle card stands
  // upright and the rest lean symmetrically: with n = 5 and step 10 the angles are -20, -10, 0, 10
  // and 20.
  auto transformOf = [&](int i, double step) {
    QTransform t;
    t.rotate((double(i) - double(n - 1) / 2.0) * step);
    t.translate(-kBackW / 2, -radius - kBackH / 2);
    return t;
  };
  // The fan's bounds are the union of every card's rotated rectangle.
  auto boxOf = [&](double step) {
    QRectF box;
    for (int i = 0; i < n; ++i) box |= transformOf(i, step).mapRect(QRectF(0, 0, kBackW, kBackH));
    return box;
  };
  const double want = size.width() / size.height();
  // Bisection on the step angle, with an upper bound of 150 / (n - 1) degrees so the whole spread
  // never passes 150. A box narrower than wanted raises lo and any other box lowers hi, over 50
  // halvings. One card skips the search and stays upright with step 0.
  double lo = 0, hi = 150.0 / std::max(1, n - 1);
  for (int k = 0; k < 50 && n > 1; ++k) {
    double mid = (lo + hi) / 2;
    QRectF b = boxOf(mid);
    (b.width() / b.height() < want ? lo : hi) = mid;
  }
  const double step = n > 1 ? lo : 0;
  QRectF box = boxOf(step);
  // The smaller ratio fits the whole box inside the picture. The translate, scale and translate
  // below then put the box's centre on the picture's centre.
  const double s = std::min(size.width() / box.width(), size.height() / box.height());

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(size.width() / 2, size.height() / 2);
  p.scale(s, s);
  p.translate(-box.center());
  for (int i = 0; i < n; ++i) {
    p.save();
    // The card's own transform comes before the fan's fitting transform, so each card's design
    // coordinates land in picture coordinates.
    p.setTransform(transformOf(i, step) * p.transform());
    if (i > 0) {
      // A soft shade cast on the card below.
      QPainterPath sh;
      sh.addRoundedRect(QRectF(-1.6, 0.6, kBackW, kBackH - 1.5), 5.5, 5.5);
      p.fillPath(sh, QColor(0, 0, 0, 45));
    }
    // Cards are drawn first to last, so the last lies on top and is the only one with the full
    // pattern and medallion.
    DrawBack(p, QRectF(0, 0, kBackW, kBackH), style, i == n - 1);
    p.restore();
  }
  p.restore();
}

}  // namespace zandorel::art
