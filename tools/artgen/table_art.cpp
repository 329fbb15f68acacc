#include "table_art.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "paint_kit.h"
#include "suit_pips.h"

namespace zandorel::art {
namespace {

constexpr double kW = 1024, kH = 768;
// The felt inside the rail, and the control bar below it.
const QRectF kFelt(22, 42, 980, 646);
constexpr double kFeltRadius = 64;

struct FeltColours {
  QColor centre, middle, edge;
};

FeltColours ColoursOf(Felt felt) {
  if (felt == Felt::Blue) return {QColor(0x3A, 0x74, 0xB4), QColor(0x22, 0x4E, 0x88), QColor(0x10, 0x27, 0x4E)};
  return {QColor(0x33, 0x9E, 0x5E), QColor(0x1E, 0x74, 0x43), QColor(0x0D, 0x42, 0x24)};
}

// A woven cloth: small squares of threads running across and along, a few levels of light.
QImage WeaveTile() {
  QImage tile(6, 6, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      bool across = ((x / 3) + (y / 3)) % 2 == 0;
      int phase = across ? y % 3 : x % 3;
      QColor c = phase == 0 ? QColor(255, 255, 255, 9) : phase == 2 ? QColor(0, 0, 0, 13) : QColor(0, 0, 0, 0);
      tile.setPixelColor(x, y, c);
    }
  return tile;
}

void Rail(QPainter& p, const QPainterPath& felt) {
  // Dark lacquered wood around the felt.
  QPainterPath outside;
  outside.addRect(QRectF(0, 0, kW, kH));
  outside = outside.subtracted(felt);
  QLinearGradient wood(0, 0, 0, kH);
  wood.setColorAt(0.0, QColor(0x4A, 0x22, 0x10));
  wood.setColorAt(0.05, QColor(0x2F, 0x13, 0x08));
  wood.setColorAt(0.88, QColor(0x2A, 0x10, 0x07));
  wood.setColorAt(0.93, QColor(0x3C, 0x1A, 0x0C));
  wood.setColorAt(1.0, QColor(0x22, 0x0D, 0x05));
  p.fillPath(outside, wood);

  // Grain: long, faint streaks.
  p.save();
  QPainterPath across;
  across.addRect(QRectF(0, 0, kW, kFelt.top()));
  across.addRect(QRectF(0, kFelt.bottom(), kW, kH - kFelt.bottom()));
  p.setClipPath(across);
  Noise n(20240613);
  for (int i = 0; i < 90; ++i) {
    double y = n.Unit() * kH;
    double x0 = n.Unit() * kW - 200, len = 150 + n.Unit() * 400;
    double bow = (n.Unit() - 0.5) * 6;
    QPainterPath streak;
    streak.moveTo(x0, y);
    streak.quadTo(x0 + len / 2, y + bow, x0 + len, y);
    bool light = n.Unit() < 0.5;
    p.strokePath(streak, QPen(light ? QColor(255, 200, 150, 10) : QColor(0, 0, 0, 28), 0.8 + n.Unit()));
  }
  // Along the side rails the grain runs up and down.
  for (int side = 0; side < 2; ++side) {
    p.setClipRect(side == 0 ? QRectF(0, kFelt.top(), kFelt.left(), kFelt.height()) : QRectF(kFelt.right(), kFelt.top(), kW - kFelt.right(), kFelt.height()));
    for (int i = 0; i < 14; ++i) {
      double x = side == 0 ? n.Unit() * kFelt.left() : kFelt.right() + n.Unit() * (kW - kFelt.right());
      double y0 = n.Unit() * kH - 100, len = 160 + n.Unit() * 300;
      QPainterPath streak;
      streak.moveTo(x, y0);
      streak.quadTo(x + (n.Unit() - 0.5) * 4, y0 + len / 2, x, y0 + len);
      p.strokePath(streak, QPen(QColor(0, 0, 0, 26), 0.8));
    }
  }
  // The rail rounds off towards the felt: a lighter slope next to it.
  p.setClipPath(outside);
  for (int k = 0; k < 4; ++k) p.strokePath(felt, QPen(QColor(255, 190, 130, 9), 14 + k * 8));
  p.restore();

  // The rail's rounded lip: a light rim near the felt, a dark groove, then the gold trim.
  p.strokePath(felt, QPen(QColor(0, 0, 0, 120), 12));
  p.strokePath(felt, QPen(QColor(0x8A, 0x52, 0x2C, 150), 7));
  p.strokePath(felt, QPen(QColor(0x2A, 0x10, 0x06), 3.2));
  p.strokePath(felt, QPen(QColor(0xE2, 0xBC, 0x66), 1.6));

  // Outer edge of the table.
  QPainterPath edge;
  edge.addRect(QRectF(1, 1, kW - 2, kH - 2));
  p.strokePath(edge, QPen(QColor(0xC9, 0x9A, 0x48, 140), 1.0));
  QPainterPath edge2;
  edge2.addRect(QRectF(5, 5, kW - 10, kH - 10));
  p.strokePath(edge2, QPen(QColor(0xC9, 0x9A, 0x48, 60), 0.8));
}

void CentreOrnament(QPainter& p, const FeltColours& c) {
  // A faint double ring with the four suits, so that the middle stays calm.
  const QPointF mid(512, 318);
  QColor ink = Mix(c.middle, QColor(0xF5, 0xE2, 0xA0), 0.22);
  ink.setAlpha(90);
  const QPointF at[4] = {mid + QPointF(0, -122), mid + QPointF(214, 0), mid + QPointF(0, 122), mid + QPointF(-214, 0)};
  p.save();
  QPainterPath keep;
  keep.addRect(QRectF(0, 0, kW, kH));
  for (const QPointF& a : at) {
    QPainterPath hole;
    hole.addEllipse(a, 13, 13);
    keep = keep.subtracted(hole);
  }
  p.setClipPath(keep);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 1.6));
  p.drawEllipse(mid, 214, 122);
  QColor ink2 = ink;
  ink2.setAlpha(55);
  p.setPen(QPen(ink2, 1.0));
  p.drawEllipse(mid, 206, 115);
  p.restore();
  for (int s = 0; s < 4; ++s) p.fillPath(SuitPip(s, at[s], 14), ink);
}

}  // namespace

void PaintTableFelt(QPainter& p, QSizeF size, Felt felt) {
  const FeltColours c = ColoursOf(felt);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Cloth colour and its weave, in picture pixels so that the weave stays crisp at both scales.
  p.save();
  p.scale(size.width() / kW, size.height() / kH);
  QRadialGradient g(QPointF(512, 330), 620);
  g.setColorAt(0.0, c.centre);
  g.setColorAt(0.55, c.middle);
  g.setColorAt(1.0, c.edge);
  p.fillRect(QRectF(0, 0, kW, kH), g);
  // Soft mottling of the cloth.
  Noise n(7711);
  for (int i = 0; i < 26; ++i) {
    QPointF at(n.Unit() * kW, n.Unit() * kH);
    double r = 60 + n.Unit() * 140;
    QRadialGradient m(at, r);
    bool light = n.Unit() < 0.5;
    m.setColorAt(0, light ? QColor(255, 255, 255, 7) : QColor(0, 0, 0, 10));
    m.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), m);
  }
  p.restore();
  p.fillRect(QRectF(QPointF(0, 0), size), QBrush(WeaveTile()));

  p.scale(size.width() / kW, size.height() / kH);
  QPainterPath feltPath;
  feltPath.addRoundedRect(kFelt, kFeltRadius, kFeltRadius);
  CentreOrnament(p, c);
  // The rail's shadow falls on the felt.
  p.save();
  p.setClipPath(feltPath);
  for (int k = 0; k < 6; ++k) p.strokePath(feltPath, QPen(QColor(0, 0, 0, 22), 8 + k * 7));
  p.restore();
  Rail(p, feltPath);
  p.restore();
}

void PaintWindowSkin(QPainter& p, QSizeF size) {
  // Opaque lacquer: the title strip across the top, the rims at the sides and the bottom.
  const double w = size.width(), h = size.height();
  const double side = 8, title = 20, bottom = 8;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRectF(0, 0, w, h), QColor(0x24, 0x0D, 0x05));

  // Title strip: uniform across, so that its middle can be stretched.
  QLinearGradient tg(0, 0, 0, title);
  tg.setColorAt(0.0, QColor(0x7A, 0x36, 0x1A));
  tg.setColorAt(0.08, QColor(0x5E, 0x26, 0x10));
  tg.setColorAt(0.55, QColor(0x43, 0x18, 0x09));
  tg.setColorAt(1.0, QColor(0x2C, 0x0F, 0x05));
  p.fillRect(QRectF(0, 0, w, title), tg);
  p.fillRect(QRectF(0, title - 2, w, 1), QColor(0xD8, 0xAE, 0x58));
  p.fillRect(QRectF(0, title - 1, w, 1), QColor(0x1A, 0x08, 0x02));
  p.fillRect(QRectF(0, 1, w, 1), QColor(0xB0, 0x6A, 0x3A));

  // Side rims: uniform along, a gold line on the inner side.
  auto rim = [&](QRectF r, bool vertical, bool innerAtHighEnd) {
    QLinearGradient g = vertical ? QLinearGradient(r.left(), 0, r.right(), 0) : QLinearGradient(0, r.top(), 0, r.bottom());
    g.setColorAt(innerAtHighEnd ? 0.0 : 1.0, QColor(0x5A, 0x24, 0x0F));
    g.setColorAt(0.5, QColor(0x3E, 0x16, 0x08));
    g.setColorAt(innerAtHighEnd ? 1.0 : 0.0, QColor(0x26, 0x0C, 0x04));
    p.fillRect(r, g);
    QRectF gold = vertical ? QRectF(innerAtHighEnd ? r.right() - 2 : r.left() + 1, r.top(), 1, r.height())
                           : QRectF(r.left(), innerAtHighEnd ? r.bottom() - 2 : r.top() + 1, r.width(), 1);
    p.fillRect(gold, QColor(0xD8, 0xAE, 0x58));
  };
  rim(QRectF(0, title, side, h - title), true, true);
  rim(QRectF(w - side, title, side, h - title), true, false);
  rim(QRectF(side, h - bottom, w - 2 * side, bottom), false, false);
  // Bottom corners: the bottom rim's colours, with the gold line turning the corner.
  rim(QRectF(0, h - bottom, side, bottom), false, false);
  rim(QRectF(w - side, h - bottom, side, bottom), false, false);
  const QColor gold(0xD8, 0xAE, 0x58);
  p.fillRect(QRectF(0, h - bottom + 1, side - 2, 1), QColor(0x3E, 0x16, 0x08));
  p.fillRect(QRectF(w - side + 2, h - bottom + 1, side - 2, 1), QColor(0x3E, 0x16, 0x08));
  p.fillRect(QRectF(side - 2, h - bottom, 1, 2), gold);
  p.fillRect(QRectF(w - side + 1, h - bottom, 1, 2), gold);
  // At the top the side lines meet the title strip's line.
  p.fillRect(QRectF(side - 2, title - 1, 1, 1), gold);
  p.fillRect(QRectF(w - side + 1, title - 1, 1, 1), gold);
  // Outer dark edge.
  p.setPen(QColor(0x12, 0x05, 0x01));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0, 0, w - 1, h - 1));
  // A gold stud in each top corner.
  p.setRenderHint(QPainter::Antialiasing);
  for (double x : {side / 2, w - side / 2}) {
    QRadialGradient s(QPointF(x - 0.8, title / 2 - 0.8), 3.5);
    s.setColorAt(0, QColor(0xFF, 0xEC, 0xA8));
    s.setColorAt(1, QColor(0xA8, 0x78, 0x28));
    p.setBrush(s);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(x, title / 2), 2.6, 2.6);
  }
  p.restore();
}

}  // namespace zandorel::art
