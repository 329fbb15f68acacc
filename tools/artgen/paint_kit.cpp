/*
 * Implements the drawing helpers that the picture painters share: fonts, colour shifts and mixes,
 * text turned into centred outline paths, a layered glossy panel, a star outline and a seeded
 * number generator. Nothing here keeps state between calls. The two helpers that take a painter
 * wrap their work in save and restore, so the caller's pen, brush and transform come back
 * unchanged. HaloText is built on CentredText, and GlossyPanel on Shade and Mix, so changes to
 * those carry into every caption and panel.
 */
#include "paint_kit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace zandorel::art {

QFont Font(const char* family, double pixels, int weight) {
  QFont f{QString::fromUtf8(family)};
  // Rounds to the nearest whole pixel and keeps the size at least 1, so 0.3 becomes 1 and 14.6
  // becomes 15.
  f.setPixelSize(std::max(1, int(pixels + 0.5)));
  f.setWeight(QFont::Weight(weight));
  f.setStyleStrategy(QFont::PreferAntialias);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QColor Shade(const QColor& c, double factor) {
  float h, s, v, a;
  c.getHsvF(&h, &s, &v, &a);
  v = float(std::clamp(double(v) * factor, 0.0, 1.0));
  // Lightening also divides saturation by the fourth root of the factor, so lighter shades drift
  // towards white; with factor 1.12 that root is about 1.029, and saturation drops by about 2.8%.
  if (factor > 1.0) s = float(std::clamp(double(s) / std::pow(factor, 0.25), 0.0, 1.0));
  // getHsvF reports hue -1 for grey colours, which is mapped to 0 before rebuilding; the result is
  // handed back as RGB.
  QColor out = QColor::fromHsvF(h < 0 ? 0 : h, s, v, a);
  return out.toRgb();
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  // Each channel is interpolated and rounded to the nearest integer, for example red 0 and 255
  // with t 0.6 give int(153 + 0.5) = 153.
  auto m = [t](double x, double y) { return int(x + (y - x) * t + 0.5); };
  return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

QPainterPath CentredText(const QString& text, const QFont& font, QPointF centre, double maxWidth) {
  QPainterPath path;
  // The text is laid out at the origin first, so the bounding box measures its real ink, not its
  // advance width.
  path.addText(0, 0, font, text);
  QRectF box = path.boundingRect();
  // The squeeze is horizontal only: 300 units of text with maxWidth 200 gives k ≈ 0.667 with the
  // height kept; the default maxWidth leaves k at 1.
  double k = box.width() > maxWidth ? maxWidth / box.width() : 1.0;
  // Read these steps from the last back: the ink centre goes to the origin, is squeezed about it,
  // then is moved onto centre, so the squeeze never shifts the centre.
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.scale(k, 1.0);
  t.translate(-box.center().x(), -box.center().y());
  return t.map(path);
}

void HaloText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QColor& fill,
              const QColor& halo, double haloWidth) {
  QPainterPath path = CentredText(text, font, box.center(), box.width());
  p.save();
  if (haloWidth > 0) {
    // Twice the width, because a stroke spreads half to each side; filling afterwards covers the
    // inner half, leaving haloWidth showing outside.
    QPen pen(halo, haloWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, pen);
  }
  p.fillPath(path, fill);
  p.restore();
}

void GlossyPanel(QPainter& p, const QRectF& r0, double radius, const Finish& f, bool glow) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Drop shadow under the face.
  QRectF r = r0.adjusted(0.5, 0.5, -0.5, -1.5);
  QPainterPath shadow;
  // The shadow is the face shifted 1.2 down; r lost 1.5 at the bottom, so the shadow still ends
  // inside r0.
  shadow.addRoundedRect(r.translated(0, 1.2), radius, radius);
  p.fillPath(shadow, QColor(0, 0, 0, 90));

  if (glow) {
    QPainterPath halo;
    halo.addRoundedRect(r.adjusted(-0.3, -0.3, 0.3, 0.3), radius + 0.3, radius + 0.3);
    p.strokePath(halo, QPen(QColor(255, 236, 160, 150), 1.6));
  }

  QPainterPath body;
  body.addRoundedRect(r, radius, radius);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  // Light top, the top colour down to 0.45, then a quick step to a mix 60% of the way to the
  // bottom colour, which splits the face into two tones.
  g.setColorAt(0.0, Shade(f.top, 1.12));
  g.setColorAt(0.45, f.top);
  g.setColorAt(0.55, Mix(f.top, f.bottom, 0.6));
  g.setColorAt(1.0, f.bottom);
  p.fillPath(body, g);

  // Gloss on the upper half.
  QRectF gr = r.adjusted(1.5, 1.2, -1.5, -r.height() * 0.5);
  QPainterPath gloss;
  // Inset shapes lose the same amount from the radius, clamped at 0 for small radii.
  gloss.addRoundedRect(gr, std::max(0.0, radius - 1.5), std::max(0.0, radius - 1.5));
  QLinearGradient gg(gr.topLeft(), gr.bottomLeft());
  gg.setColorAt(0, QColor(255, 255, 255, 95));
  gg.setColorAt(1, QColor(255, 255, 255, 12));
  p.fillPath(gloss, gg);

  // Inner light edge (bevel) and outer rim.
  QPainterPath inner;
  inner.addRoundedRect(r.adjusted(1.2, 1.2, -1.2, -1.2), std::max(0.0, radius - 1.2), std::max(0.0, radius - 1.2));
  QLinearGradient ig(r.topLeft(), r.bottomLeft());
  ig.setColorAt(0, QColor(255, 255, 255, 120));
  ig.setColorAt(0.5, QColor(255, 255, 255, 20));
  ig.setColorAt(1, QColor(0, 0, 0, 40));
  p.strokePath(inner, QPen(QBrush(ig), 1.0));
  p.strokePath(body, QPen(f.rim, 1.1));
  p.restore();
}

QPainterPath Star(QPointF c, double r) {
  QPainterPath s;
  for (int i = 0; i < 10; ++i) {
    // Ten vertices, 36 degrees apart, alternate between the outer radius and 0.45 of it, starting
    // straight up at -90 degrees, so vertex 0 is the top tip.
    double a = -M_PI / 2 + i * M_PI / 5;
    double rr = (i % 2) ? r * 0.45 : r;
    QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    if (i == 0) s.moveTo(pt); else s.lineTo(pt);
  }
  s.closeSubpath();
  return s;
}

std::uint32_t Noise::Next() {
  // xorshift32
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}

}  // namespace zandorel::art
