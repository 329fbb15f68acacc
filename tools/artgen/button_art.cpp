/*
 * Paints captioned buttons and the wealth-class ready marks with the shared helpers from
 * paint_kit.h. FinishOf maps each Tone to a Finish palette. PaintButton swaps in Grey for
 * Disabled, brightens the palette for Hover, and hands it to GlossyPanel for the panel and to
 * HaloText for the caption. PaintReadyMark picks one of three metal finishes, draws the same kind
 * of panel with round ends, then adds a green seal with a white tick and a fixed caption.
 */
#include "button_art.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>

namespace zandorel::art {
namespace {

// Jade and any unlisted tone share the default branch. Every tone except Walnut and Grey uses the
// same near-white as its fourth colour.
Finish FinishOf(Tone tone) {
  const QColor white(0xFF, 0xFB, 0xEE);
  switch (tone) {
    case Tone::Gold:
      return {QColor(0xF3, 0xC2, 0x52), QColor(0xB9, 0x74, 0x14), QColor(0x5E, 0x36, 0x08), white, QColor(0x6A, 0x34, 0x04)};
    case Tone::Crimson:
      return {QColor(0xD0, 0x4A, 0x3C), QColor(0x86, 0x17, 0x14), QColor(0x45, 0x0A, 0x08), white, QColor(0x55, 0x0B, 0x08)};
    case Tone::Azure:
      return {QColor(0x4C, 0x8E, 0xD8), QColor(0x1A, 0x47, 0x8E), QColor(0x0B, 0x24, 0x4E), white, QColor(0x0E, 0x2A, 0x5C)};
    case Tone::Walnut:
      return {QColor(0x7E, 0x56, 0x33), QColor(0x43, 0x29, 0x14), QColor(0x1F, 0x11, 0x07), QColor(0xFA, 0xE3, 0xA4), QColor(0x24, 0x12, 0x05)};
    case Tone::Slate:
      return {QColor(0x6E, 0x7C, 0x8A), QColor(0x39, 0x44, 0x50), QColor(0x1A, 0x20, 0x27), white, QColor(0x1C, 0x24, 0x2C)};
    case Tone::Grey:
      return {QColor(0xA4, 0xA8, 0xA8), QColor(0x6E, 0x73, 0x73), QColor(0x45, 0x48, 0x48), QColor(0xE4, 0xE6, 0xE6), QColor(0x5A, 0x5E, 0x5E)};
    case Tone::Jade:
    default:
      return {QColor(0x2F, 0x9A, 0x77), QColor(0x0F, 0x55, 0x41), QColor(0x06, 0x2E, 0x23), white, QColor(0x07, 0x33, 0x27)};
  }
}

}  // namespace

void PaintButton(QPainter& p, QSizeF size, const QString& caption, Tone tone, Face face) {
  // Disabled ignores the requested tone. Hover then brightens only top, bottom and rim, and it is
  // the only face that passes true as GlossyPanel's last argument.
  Finish f = FinishOf(face == Face::Disabled ? Tone::Grey : tone);
  if (face == Face::Hover) {
    f.top = Shade(f.top, 1.22);
    f.bottom = Shade(f.bottom, 1.28);
    f.rim = Shade(f.rim, 1.3);
  }
  const QRectF r(0, 0, size.width(), size.height());
  // The corner radius is 0.32 of the height but never over 9: a 24-unit button gets 7.68 and a
  // 40-unit one gets 9.
  const double radius = std::min(r.height() * 0.32, 9.0);
  GlossyPanel(p, r, radius, f, face == Face::Hover);
  // Captions take about half the height; three characters shrink to fit the width.
  const double px = std::clamp(r.height() * 0.5, 11.0, 19.0);
  // Side insets of 0.28 of the height keep the caption clear of the rounded ends, and 1.5 units
  // come off the bottom.
  QRectF box = r.adjusted(r.height() * 0.28, 0, -r.height() * 0.28, -1.5);
  HaloText(p, caption, Font(kSans, px, QFont::Bold), box, f.ink, WithAlpha(f.inkHalo, 220), std::max(0.8, px / 14.0));
}

void PaintReadyMark(QPainter& p, QSizeF size, int wealthClass) {
  // Metal plaques: bronze, silver, gold.
  static const Finish metals[3] = {
      {QColor(0xD9, 0x8E, 0x4E), QColor(0x8A, 0x4B, 0x1C), QColor(0x46, 0x22, 0x08), QColor(0xFF, 0xF4, 0xE2), QColor(0x4E, 0x24, 0x07)},
      {QColor(0xEE, 0xF1, 0xF4), QColor(0x9A, 0xA4, 0xB0), QColor(0x3C, 0x44, 0x4E), QColor(0x26, 0x30, 0x3C), QColor(0xFF, 0xFF, 0xFF)},
      {QColor(0xFF, 0xDE, 0x70), QColor(0xC8, 0x88, 0x16), QColor(0x5E, 0x38, 0x04), QColor(0xFF, 0xFB, 0xE8), QColor(0x6A, 0x36, 0x00)},
  };
  // Out-of-range classes are clamped: negative values get bronze and 3 or more get gold.
  const Finish& f = metals[std::clamp(wealthClass, 0, 2)];
  const QRectF r(0, 0, size.width(), size.height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // A radius of half the height minus 1 rounds the short ends almost fully.
  GlossyPanel(p, r, r.height() / 2 - 1, f, false);
  // A round seal with a tick on the left, the word on the right.
  const QPointF seal(r.height() * 0.52 + 1, r.height() / 2 - 0.6);
  const double sr = r.height() * 0.36;
  QRadialGradient g(seal + QPointF(-2, -2), sr * 1.3);
  g.setColorAt(0, QColor(0x5C, 0xD6, 0x7E));
  g.setColorAt(1, QColor(0x14, 0x7A, 0x3A));
  p.setBrush(g);
  p.setPen(QPen(QColor(0x0A, 0x40, 0x1E), 0.9));
  p.drawEllipse(seal, sr, sr);
  QPainterPath tick;
  tick.moveTo(seal + QPointF(-sr * 0.5, 0));
  tick.lineTo(seal + QPointF(-sr * 0.12, sr * 0.4));
  tick.lineTo(seal + QPointF(sr * 0.55, -sr * 0.42));
  p.strokePath(tick, QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Small stars for the richer classes.
  QRectF textBox(seal.x() + sr + 2, 0, r.width() - (seal.x() + sr + 2) - 6, r.height() - 1.5);
  HaloText(p, QStringLiteral("准备"), Font(kSans, r.height() * 0.52, QFont::Bold), textBox, f.ink, WithAlpha(f.inkHalo, 230), 1.4);
  p.restore();
}

}  // namespace zandorel::art
