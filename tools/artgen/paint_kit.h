// Drawing helpers shared by every picture: fonts, centred captions, glossy panels, colour shifts.
#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <cstdint>

namespace zandorel::art {

inline const char* const kSans = "Noto Sans CJK SC";
inline const char* const kSerif = "Noto Serif CJK SC";

// A font of the given family and pixel size, antialiased, no hinting surprises between runs.
QFont Font(const char* family, double pixels, int weight = QFont::Bold);

// Lighter or darker by a factor on the HSV value, keeping hue and alpha.
QColor Shade(const QColor& c, double factor);
// The colour mixed with another: t = 0 gives a, t = 1 gives b.
QColor Mix(const QColor& a, const QColor& b, double t);
// The colour with another alpha (0..255).
QColor WithAlpha(QColor c, int alpha);

// The outline of a text set so that its ink box is centred on the point; scaled down to fit
// maxWidth when wider.
QPainterPath CentredText(const QString& text, const QFont& font, QPointF centre, double maxWidth = 1e9);

// A text drawn with a soft dark halo and a fill, centred in the box.
void HaloText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QColor& fill,
              const QColor& halo, double haloWidth);

// The colours of a glossy button face.
struct Finish {
  QColor top;      // upper face
  QColor bottom;   // lower face
  QColor rim;      // outer border
  QColor ink;      // caption fill
  QColor inkHalo;  // caption outline
};

// A rounded, bevelled, glossy panel with a drop shadow inside the rect.
void GlossyPanel(QPainter& p, const QRectF& r, double radius, const Finish& f, bool glow = false);

// A five-pointed star of outer radius r.
QPainterPath Star(QPointF c, double r);

// A small deterministic generator for texture noise (fixed seeds only).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
  std::uint32_t Next();
  double Unit() { return double(Next() & 0xFFFFFF) / double(0x1000000); }  // 0..1

 private:
  std::uint32_t s_;
};

}  // namespace zandorel::art
