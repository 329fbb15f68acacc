/*
 * Draws one of twenty cartoon head portraits from a fixed table of looks, inside a rounded
 * backdrop tile. PaintHead works in an 85 × 90 design space scaled to the requested size. It
 * layers the picture back to front: backdrop and rays, hair behind the head, shoulders, neck and
 * collar, ears and face, beard and earrings, front hair, facial features, then the bow and cap.
 * Every helper places its shapes relative to the fixed face centre, so each one relies on
 * PaintHead having already set the scale and clip.
 */
#include "head_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "paint_kit.h"

namespace zandorel::art {
namespace {

// BackHair draws only for Long, Waves, Bob, Ponytail and Bun; FrontHair has a case for every
// value.
enum class Hair { Short, Spiky, SidePart, Buzz, Curly, Bald, Long, Bob, Ponytail, Bun, Waves };

// The trailing flags in kLooks are filled by position in the order glasses, beard, moustache,
// earrings, bow, cap; any flag left out is false.
struct Look {
  QColor backdrop;
  QColor skin;
  QColor hair;
  Hair style;
  QColor shirt;
  bool glasses = false;
  bool beard = false;
  bool moustache = false;
  bool earrings = false;
  bool bow = false;
  bool cap = false;
};

// Entries 0..9 are drawn as men and 10..19 as women, because PaintHead sets its woman flag when
// index is 10 or more. Entry 6 ends with false, false, true, false, false, true, which gives a
// moustache and a cap. Entry 12 has its fifth flag set, which gives a bow.
const Look kLooks[20] = {
    // Men.
    {QColor(0x4F, 0x8E, 0xC8), QColor(0xF6, 0xCF, 0xA8), QColor(0x2A, 0x1C, 0x14), Hair::Short, QColor(0xD8, 0x3A, 0x34)},
    {QColor(0x5C, 0xB0, 0x7A), QColor(0xEE, 0xC0, 0x94), QColor(0x14, 0x12, 0x12), Hair::Spiky, QColor(0x2E, 0x5C, 0xB8)},
    {QColor(0xE0, 0x9A, 0x3A), QColor(0xF8, 0xD8, 0xB6), QColor(0x5A, 0x36, 0x1E), Hair::SidePart, QColor(0x2F, 0x7A, 0x52), true},
    {QColor(0x8A, 0x6E, 0xC8), QColor(0xD8, 0xA8, 0x7C), QColor(0x1E, 0x16, 0x10), Hair::Buzz, QColor(0xF0, 0xB8, 0x30), false, true},
    {QColor(0x3E, 0xA8, 0xB0), QColor(0xF4, 0xCC, 0xA4), QColor(0x7A, 0x4A, 0x22), Hair::Curly, QColor(0xE0, 0x6A, 0x2A)},
    {QColor(0xC8, 0x5A, 0x5A), QColor(0xF0, 0xC8, 0xA0), QColor(0x9A, 0x9A, 0xA0), Hair::Bald, QColor(0x3A, 0x48, 0x6E), true, true, false},
    {QColor(0x6A, 0x9E, 0x4A), QColor(0xF2, 0xC6, 0x9C), QColor(0x22, 0x18, 0x12), Hair::Short, QColor(0x8E, 0x3A, 0x9E), false, false, true, false, false, true},
    {QColor(0xD8, 0x8A, 0x50), QColor(0xC8, 0x94, 0x68), QColor(0x18, 0x12, 0x10), Hair::Spiky, QColor(0x1F, 0x8A, 0x8A)},
    {QColor(0x50, 0x70, 0xB8), QColor(0xF8, 0xD4, 0xB0), QColor(0xB8, 0x7A, 0x30), Hair::SidePart, QColor(0xC8, 0x2A, 0x4A)},
    {QColor(0x9A, 0x7A, 0x5A), QColor(0xEA, 0xBC, 0x90), QColor(0x34, 0x24, 0x1A), Hair::Curly, QColor(0x44, 0x6E, 0x3A), true, false, true},
    // Women.
    {QColor(0xE8, 0x8A, 0xA8), QColor(0xFA, 0xDC, 0xC0), QColor(0x2A, 0x1A, 0x14), Hair::Long, QColor(0xF2, 0xF2, 0xF6)},
    {QColor(0x8E, 0xB8, 0xE8), QColor(0xF6, 0xD2, 0xB2), QColor(0x5E, 0x34, 0x1C), Hair::Bob, QColor(0xE8, 0x5A, 0x7A), false, false, false, true},
    {QColor(0xB0, 0x8A, 0xD8), QColor(0xFA, 0xDA, 0xBC), QColor(0x1A, 0x14, 0x12), Hair::Ponytail, QColor(0x3A, 0x9A, 0x8A), false, false, false, false, true},
    {QColor(0xF0, 0xB0, 0x50), QColor(0xF4, 0xCC, 0xA6), QColor(0x8A, 0x4A, 0x1E), Hair::Bun, QColor(0x4A, 0x5A, 0xB8), true},
    {QColor(0x6A, 0xC0, 0x9A), QColor(0xFA, 0xDE, 0xC4), QColor(0xC0, 0x8A, 0x3A), Hair::Waves, QColor(0xD8, 0x3A, 0x5A), false, false, false, true},
    {QColor(0xD8, 0x6A, 0x6A), QColor(0xE0, 0xB0, 0x88), QColor(0x1E, 0x16, 0x12), Hair::Long, QColor(0xF0, 0xC8, 0x40), false, false, false, true},
    {QColor(0x5A, 0x9A, 0xD8), QColor(0xFA, 0xDA, 0xBE), QColor(0x3A, 0x22, 0x16), Hair::Bob, QColor(0xF2, 0x8A, 0x3A), false, false, false, false, true},
    {QColor(0xC0, 0x7A, 0xC0), QColor(0xF6, 0xD0, 0xAE), QColor(0x6A, 0x2A, 0x1A), Hair::Ponytail, QColor(0x2A, 0x7A, 0xC8), false, false, false, true},
    {QColor(0x7A, 0xB8, 0x5A), QColor(0xF8, 0xD6, 0xB4), QColor(0x14, 0x10, 0x10), Hair::Bun, QColor(0xB8, 0x2A, 0x3A), false, false, false, true},
    {QColor(0xE8, 0xA0, 0x70), QColor(0xF2, 0xC8, 0xA2), QColor(0x9A, 0x5A, 0x2A), Hair::Waves, QColor(0x6A, 0x4A, 0xB0), true},
};

// All coordinates in this file are in these design units, before PaintHead's scale is applied. The
// face spans x 24..61 and y 19.5..62.5.
constexpr double kW = 85, kH = 90;
const QPointF kFace(42.5, 41);
constexpr double kFaceRx = 18.5, kFaceRy = 21.5;

// Drawn before the shoulders and the face, so every later layer covers the parts of these shapes
// that overlap the head.
void BackHair(QPainter& p, const Look& l) {
  QPainterPath back;
  switch (l.style) {
    case Hair::Long:
    case Hair::Waves:
      back.addRoundedRect(QRectF(kFace.x() - 25, kFace.y() - 22, 50, 60), 22, 22);
      break;
    case Hair::Bob:
      back.addRoundedRect(QRectF(kFace.x() - 24, kFace.y() - 24, 48, 44), 20, 20);
      break;
    // A closed teardrop that leaves the upper right of the head, bulges out to about x + 34 and
    // ends near shoulder height at x + 26, y + 24.
    case Hair::Ponytail: {
      QPainterPath tail;
      tail.moveTo(kFace.x() + 14, kFace.y() - 18);
      tail.cubicTo(kFace.x() + 36, kFace.y() - 16, kFace.x() + 34, kFace.y() + 14, kFace.x() + 26, kFace.y() + 24);
      tail.cubicTo(kFace.x() + 26, kFace.y() + 8, kFace.x() + 22, kFace.y() - 4, kFace.x() + 12, kFace.y() - 8);
      tail.closeSubpath();
      back.addPath(tail);
      break;
    }
    case Hair::Bun:
      back.addEllipse(QPointF(kFace.x(), kFace.y() - 25), 11, 9);
      break;
    // The remaining styles have nothing behind the head, so the function returns without filling.
    default: return;
  }
  p.fillPath(back, l.hair);
}

// Builds one path for the style over the crown, then fills it with a vertical gradient. The
// gradient runs from a shade of the hair colour at top - 10 to the plain hair colour at y + 10,
// where top is the face's upper edge, 19.5.
void FrontHair(QPainter& p, const Look& l) {
  const double cx = kFace.x(), top = kFace.y() - kFaceRy;
  QPainterPath h;
  switch (l.style) {
    case Hair::Short:
      h.moveTo(cx - 19.5, kFace.y() - 2);
      h.cubicTo(cx - 22, top - 6, cx + 18, top - 10, cx + 19.5, kFace.y() - 3);
      h.cubicTo(cx + 14, top + 6, cx - 4, top + 9, cx - 12, top + 6);
      h.cubicTo(cx - 16, top + 10, cx - 17, kFace.y() - 8, cx - 19.5, kFace.y() - 2);
      break;
    case Hair::Spiky:
      h.moveTo(cx - 19.5, kFace.y() - 3);
      h.lineTo(cx - 22, top - 1);
      h.lineTo(cx - 14, top + 1);
      h.lineTo(cx - 12, top - 9);
      h.lineTo(cx - 4, top - 2);
      h.lineTo(cx + 2, top - 11);
      h.lineTo(cx + 7, top - 2);
      h.lineTo(cx + 15, top - 8);
      h.lineTo(cx + 15, top + 1);
      h.lineTo(cx + 22, top + 1);
      h.lineTo(cx + 19.5, kFace.y() - 3);
      h.cubicTo(cx + 12, top + 9, cx - 12, top + 9, cx - 19.5, kFace.y() - 3);
      break;
    case Hair::SidePart:
      h.moveTo(cx - 19.5, kFace.y() - 1);
      h.cubicTo(cx - 21, top - 8, cx + 20, top - 9, cx + 19.5, kFace.y() - 1);
      h.cubicTo(cx + 16, top + 8, cx + 2, top + 4, cx - 8, top + 2);
      h.cubicTo(cx - 14, top + 8, cx - 17, kFace.y() - 8, cx - 19.5, kFace.y() - 1);
      break;
    case Hair::Buzz:
      h.moveTo(cx - 18.5, kFace.y() - 6);
      h.cubicTo(cx - 19, top - 3, cx + 19, top - 3, cx + 18.5, kFace.y() - 6);
      h.cubicTo(cx + 12, top + 5, cx - 12, top + 5, cx - 18.5, kFace.y() - 6);
      break;
    case Hair::Curly:
      // Nine circles of radius 6.5 sit on an arc around a point 6 units above the face centre.
      // Their angles, 3.4 to 6.04 radians, all lie between π and 2π, where sine is negative, so
      // every circle lands above that point.
      for (int i = 0; i < 9; ++i) {
        double a = 3.4 + i * 0.33;  // radians, over the top of the head
        h.addEllipse(QPointF(cx + std::cos(a) * 18, kFace.y() - 6 + std::sin(a) * 19), 6.5, 6.5);
      }
      // Winding fill followed by simplified() merges the overlapping circles into one outline, so
      // the gradient fills their union as a single shape.
      h.setFillRule(Qt::WindingFill);
      h = h.simplified();
      break;
    case Hair::Bald:
      // Bald heads keep only two small tufts at the sides, level with the ears.
      h.addEllipse(QPointF(cx - 18, kFace.y() - 2), 4, 7);
      h.addEllipse(QPointF(cx + 18, kFace.y() - 2), 4, 7);
      break;
    case Hair::Long:
    case Hair::Waves:
      // The outer curve reaches down to y + 14, below the cheeks, and the inner curves cut out the
      // face opening. Waves shares this path and adds curls afterwards.
      h.moveTo(cx - 21, kFace.y() + 14);
      h.cubicTo(cx - 25, top - 8, cx + 25, top - 8, cx + 21, kFace.y() + 14);
      h.cubicTo(cx + 18, kFace.y() - 6, cx + 12, top + 8, cx + 2, top + 5);
      h.cubicTo(cx - 6, top + 12, cx - 16, top + 10, cx - 17, kFace.y() + 2);
      h.lineTo(cx - 21, kFace.y() + 14);
      break;
    case Hair::Bob:
      h.moveTo(cx - 22, kFace.y() + 8);
      h.cubicTo(cx - 24, top - 8, cx + 24, top - 8, cx + 22, kFace.y() + 8);
      h.lineTo(cx + 17, kFace.y() + 8);
      h.cubicTo(cx + 17, top + 10, cx + 8, top + 9, cx - 16, top + 9);
      h.lineTo(cx - 17, kFace.y() + 8);
      h.closeSubpath();
      break;
    case Hair::Ponytail:
    case Hair::Bun:
      h.moveTo(cx - 19.5, kFace.y() - 1);
      h.cubicTo(cx - 21, top - 7, cx + 21, top - 7, cx + 19.5, kFace.y() - 1);
      h.cubicTo(cx + 15, top + 6, cx - 15, top + 6, cx - 19.5, kFace.y() - 1);
      break;
  }
  QLinearGradient g(0, top - 10, 0, kFace.y() + 10);
  g.setColorAt(0, Shade(l.hair, 1.35));
  g.setColorAt(1, l.hair);
  p.fillPath(h, g);
  // Two stroked curls, mirrored by side = -1 and side = 1, run from beside the face at y + 6 down
  // to y + 32.
  if (l.style == Hair::Waves) {
    for (int side : {-1, 1}) {
      QPainterPath curl;
      curl.moveTo(cx + side * 20, kFace.y() + 6);
      curl.cubicTo(cx + side * 26, kFace.y() + 14, cx + side * 18, kFace.y() + 22, cx + side * 24, kFace.y() + 32);
      p.strokePath(curl, QPen(Shade(l.hair, 1.4), 1.2, Qt::SolidLine, Qt::RoundCap));
    }
  }
}

// Runs after FrontHair, so the eyes, brows and glasses lie over the fringe. For women it adds
// lashes, draws thinner and higher brows, uses stronger blush and a redder mouth.
void Features(QPainter& p, const Look& l, bool woman) {
  const QColor dark(0x2A, 0x1C, 0x16);
  const double ey = kFace.y() + 1;
  // Eyes with a glint.
  for (int side : {-1, 1}) {
    QPointF e(kFace.x() + side * 7.2, ey);
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    p.drawEllipse(e, 2.3, 2.9);
    p.setBrush(Qt::white);
    p.drawEllipse(e + QPointF(0.8, -1.0), 0.85, 0.85);
    if (woman) {
      QPainterPath lash;
      lash.moveTo(e + QPointF(side * 2.0, -1.8));
      lash.lineTo(e + QPointF(side * 3.6, -3.0));
      p.strokePath(lash, QPen(dark, 0.9, Qt::SolidLine, Qt::RoundCap));
    }
    QPainterPath brow;
    brow.moveTo(e + QPointF(-3.2, -6.0));
    brow.quadTo(e + QPointF(0, -7.8 - (woman ? 0.6 : 0)), e + QPointF(3.2, -6.0));
    p.strokePath(brow, QPen(Shade(l.hair, 0.8), woman ? 1.0 : 1.6, Qt::SolidLine, Qt::RoundCap));
  }
  // Cheeks, nose and smile.
  p.setBrush(QColor(0xF2, 0x7A, 0x7A, woman ? 90 : 55));
  // The pen is still Qt::NoPen from the eye loop, so the cheeks have no outline.
  p.drawEllipse(kFace + QPointF(-11, 8), 3.6, 2.2);
  p.drawEllipse(kFace + QPointF(11, 8), 3.6, 2.2);
  QPainterPath nose;
  nose.moveTo(kFace + QPointF(-1.2, 6.5));
  nose.quadTo(kFace + QPointF(0, 7.8), kFace + QPointF(1.2, 6.5));
  p.strokePath(nose, QPen(Shade(l.skin, 0.72), 1.0, Qt::SolidLine, Qt::RoundCap));
  QPainterPath mouth;
  mouth.moveTo(kFace + QPointF(-5, 11));
  mouth.quadTo(kFace + QPointF(0, 16.5), kFace + QPointF(5, 11));
  // The closing curve's control point at +13 sits above the lower one at +16.5, which leaves a
  // filled crescent for the smile.
  mouth.quadTo(kFace + QPointF(0, 13), kFace + QPointF(-5, 11));
  p.fillPath(mouth, woman ? QColor(0xC8, 0x3A, 0x4A) : QColor(0x9A, 0x3A, 0x32));

  if (l.moustache) {
    QPainterPath m;
    m.moveTo(kFace + QPointF(0, 9.2));
    m.cubicTo(kFace + QPointF(-4, 7), kFace + QPointF(-8, 9), kFace + QPointF(-8.5, 11));
    m.cubicTo(kFace + QPointF(-5, 10.5), kFace + QPointF(-2, 10.5), kFace + QPointF(0, 10.5));
    m.cubicTo(kFace + QPointF(2, 10.5), kFace + QPointF(5, 10.5), kFace + QPointF(8.5, 11));
    m.cubicTo(kFace + QPointF(8, 9), kFace + QPointF(4, 7), kFace + QPointF(0, 9.2));
    p.fillPath(m, l.hair);
  }
  if (l.glasses) {
    // Two translucent lenses, each centred on an eye at ±7.2, joined by a bridge between x - 2.5
    // and x + 2.5.
    p.setBrush(QColor(255, 255, 255, 50));
    p.setPen(QPen(QColor(0x2A, 0x2A, 0x30), 1.3));
    p.drawRoundedRect(QRectF(kFace.x() - 13, ey - 4.5, 10.5, 8.5), 3, 3);
    p.drawRoundedRect(QRectF(kFace.x() + 2.5, ey - 4.5, 10.5, 8.5), 3, 3);
    p.drawLine(QPointF(kFace.x() - 2.5, ey - 1), QPointF(kFace.x() + 2.5, ey - 1));
  }
}

}  // namespace

// Any index still draws something: the look is clamped to 0..19, while the woman flag uses the raw
// index. Index 25 draws look 19 as a woman, and index -3 draws look 0 as a man.
void PaintHead(QPainter& p, QSizeF size, int index) {
  const Look& l = kLooks[std::clamp(index, 0, 19)];
  const bool woman = index >= 10;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Each axis is scaled separately, so 85 × 90 maps 1:1 and 170 × 180 doubles every shape.
  p.scale(size.width() / kW, size.height() / kH);

  // Backdrop tile with a gold edge.
  QRectF tile(1, 1, kW - 2, kH - 2);
  QPainterPath tilePath;
  tilePath.addRoundedRect(tile, 10, 10);
  QRadialGradient bg(QPointF(kW * 0.4, kH * 0.3), kH * 0.9);
  bg.setColorAt(0, Shade(l.backdrop, 1.3));
  bg.setColorAt(1, Shade(l.backdrop, 0.72));
  p.fillPath(tilePath, bg);
  // The clip to the tile holds through the cap, keeping the rays, body and hair inside the rounded
  // corners.
  p.save();
  p.setClipPath(tilePath);
  // Soft rays behind the head.
  for (int i = 0; i < 12; ++i) {
    QPainterPath ray;
    ray.moveTo(kFace);
    // Rays start every π/6 and are each π/14 wide; at 90 units long they reach past the tile from
    // the face centre before clipping trims them.
    double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
    ray.lineTo(kFace + QPointF(std::cos(a0), std::sin(a0)) * 90);
    ray.lineTo(kFace + QPointF(std::cos(a1), std::sin(a1)) * 90);
    ray.closeSubpath();
    p.fillPath(ray, QColor(255, 255, 255, 16));
  }

  BackHair(p, l);
  // Shoulders and collar.
  QPainterPath body;
  // The shoulders start 2 units below the bottom edge so no backdrop shows beneath them, and rise
  // to 0.72 of the height, 64.8 units.
  body.moveTo(kW * 0.08, kH + 2);
  body.cubicTo(kW * 0.1, kH * 0.78, kW * 0.3, kH * 0.72, kFace.x(), kH * 0.72);
  body.cubicTo(kW * 0.7, kH * 0.72, kW * 0.9, kH * 0.78, kW * 0.92, kH + 2);
  body.closeSubpath();
  QLinearGradient sg(0, kH * 0.72, 0, kH);
  sg.setColorAt(0, Shade(l.shirt, 1.2));
  sg.setColorAt(1, Shade(l.shirt, 0.8));
  p.fillPath(body, sg);
  // Neck.
  QPainterPath neck;
  // The neck spans y + 14 to y + 26 (55 to 67), overlapping the chin and the shoulder line. It is
  // painted after the shirt so that it shows on top of it.
  neck.addRoundedRect(QRectF(kFace.x() - 6.5, kFace.y() + 14, 13, 12), 3, 3);
  p.fillPath(neck, Shade(l.skin, 0.88));
  QPainterPath collar;
  collar.moveTo(kFace.x() - 10, kH * 0.73);
  collar.lineTo(kFace.x(), kH * 0.82);
  collar.lineTo(kFace.x() + 10, kH * 0.73);
  p.strokePath(collar, QPen(woman ? QColor(255, 255, 255, 200) : Shade(l.shirt, 0.6), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

  // Ears and face.
  p.setPen(Qt::NoPen);
  p.setBrush(Shade(l.skin, 0.93));
  // The ears come before the face, so the face ellipse covers their inner halves.
  p.drawEllipse(kFace + QPointF(-kFaceRx, 2), 3.6, 5);
  p.drawEllipse(kFace + QPointF(kFaceRx, 2), 3.6, 5);
  QRadialGradient fg(kFace + QPointF(-4, -6), kFaceRy * 1.4);
  fg.setColorAt(0, Shade(l.skin, 1.06));
  fg.setColorAt(1, Shade(l.skin, 0.9));
  p.setBrush(fg);
  p.drawEllipse(kFace, kFaceRx, kFaceRy);
  // The beard runs cheek to cheek below the chin and up to a line at y + 9. Features is drawn
  // later, so the mouth and any moustache show over it.
  if (l.beard) {
    QPainterPath beard;
    beard.moveTo(kFace.x() - kFaceRx + 0.5, kFace.y() + 2);
    beard.cubicTo(kFace.x() - kFaceRx + 2, kFace.y() + kFaceRy + 6, kFace.x() + kFaceRx - 2, kFace.y() + kFaceRy + 6, kFace.x() + kFaceRx - 0.5, kFace.y() + 2);
    beard.cubicTo(kFace.x() + 12, kFace.y() + 12, kFace.x() + 6, kFace.y() + 9, kFace.x(), kFace.y() + 9);
    beard.cubicTo(kFace.x() - 6, kFace.y() + 9, kFace.x() - 12, kFace.y() + 12, kFace.x() - kFaceRx + 0.5, kFace.y() + 2);
    p.fillPath(beard, l.hair);
  }
  if (l.earrings) {
    p.setBrush(QColor(0xF2, 0xC8, 0x4A));
    p.setPen(QPen(QColor(0x9A, 0x6A, 0x10), 0.6));
    p.drawEllipse(kFace + QPointF(-kFaceRx, 9), 1.8, 1.8);
    p.drawEllipse(kFace + QPointF(kFaceRx, 9), 1.8, 1.8);
  }
  FrontHair(p, l);
  Features(p, l, woman);
  if (l.bow) {
    QPointF b = kFace + QPointF(13, -kFaceRy + 3);
    QPainterPath bow;
    bow.moveTo(b);
    bow.lineTo(b + QPointF(-7, -5));
    bow.lineTo(b + QPointF(-7, 5));
    bow.closeSubpath();
    bow.moveTo(b);
    bow.lineTo(b + QPointF(7, -5));
    bow.lineTo(b + QPointF(7, 5));
    bow.closeSubpath();
    p.fillPath(bow, QColor(0xE8, 0x3A, 0x6A));
    p.setBrush(QColor(0xB8, 0x1A, 0x4A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(b, 2.2, 2.2);
  }
  if (l.cap) {
    // The brim spans x - 8 to x + 24, so the peak points to the right. The cap is drawn after the
    // hair and covers it.
    QPainterPath cap;
    cap.moveTo(kFace.x() - 20, kFace.y() - 8);
    cap.cubicTo(kFace.x() - 21, kFace.y() - 30, kFace.x() + 21, kFace.y() - 30, kFace.x() + 20, kFace.y() - 8);
    cap.closeSubpath();
    QPainterPath brim;
    brim.addRoundedRect(QRectF(kFace.x() - 8, kFace.y() - 11, 32, 5), 2.5, 2.5);
    p.fillPath(cap, QColor(0x2A, 0x6A, 0xC8));
    p.fillPath(brim, QColor(0x1A, 0x4A, 0x98));
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    p.drawEllipse(QPointF(kFace.x(), kFace.y() - 25), 2, 2);
  }
  // Lifts the clip, so the gold border and the 2-unit-inset highlight are stroked at their full
  // width.
  p.restore();
  p.strokePath(tilePath, QPen(QColor(0xD8, 0xB0, 0x58), 1.6));
  QPainterPath inner;
  inner.addRoundedRect(tile.adjusted(2, 2, -2, -2), 8, 8);
  p.strokePath(inner, QPen(QColor(255, 255, 255, 70), 0.8));
  p.restore();
}

}  // namespace zandorel::art
