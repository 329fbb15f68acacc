#include "qt/pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "chrome/layout.h"

namespace zandorel {

QPixmap Picture(int id) {
  static QHash<int, QPixmap> cache;
  auto it = cache.find(id);
  if (it != cache.end()) return *it;
  QPixmap pm(QStringLiteral(":/pictures/%1.png").arg(id));
  cache.insert(id, pm);
  return pm;
}

void PaintTable(QPainter& p, const QRectF& r, std::optional<int> picture) {
  if (picture) {
    QPixmap pm = Picture(*picture);
    if (!pm.isNull()) {
      // At the reduced scale the small table is painted at its own size from the corner.
      if (*picture == kPictureTableSmall)
        p.drawPixmap(r.topLeft(), pm);
      else
        p.drawPixmap(r, pm, QRectF(pm.rect()));
      return;
    }
  }
  bool blue = picture && *picture == kPictureTableBlue;
  QRadialGradient g(r.center(), std::max(r.width(), r.height()) * 0.65);
  g.setColorAt(0, blue ? QColor(0x2f, 0x5f, 0x9a) : QColor(0x2e, 0x8b, 0x4e));
  g.setColorAt(0.7, blue ? QColor(0x1d, 0x3f, 0x70) : QColor(0x1a, 0x63, 0x36));
  g.setColorAt(1, blue ? QColor(0x10, 0x24, 0x44) : QColor(0x0c, 0x3b, 0x20));
  p.fillRect(r, g);
  // The rail of the table.
  QRectF rail = r.adjusted(r.width() * 0.04, r.height() * 0.09, -r.width() * 0.04, -r.height() * 0.13);
  QPainterPath path;
  path.addRoundedRect(rail, rail.height() * 0.45, rail.height() * 0.45);
  p.setPen(QPen(QColor(255, 222, 140, 70), 2.0));
  p.drawPath(path);
  p.setPen(QPen(QColor(0, 0, 0, 60), 6.0));
  p.drawPath(path.translated(0, 3));
}

void PaintWindowFrame(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(0x5a, 0x2a, 0x14));
  g.setColorAt(0.03, QColor(0x3b, 0x18, 0x0b));
  g.setColorAt(1, QColor(0x24, 0x0e, 0x06));
  p.fillRect(r, g);
  p.setPen(QPen(QColor(0xd9, 0xb0, 0x58), 1.5));
  p.drawRect(r.adjusted(1, 1, -1, -1));
  p.setPen(QPen(QColor(0xd9, 0xb0, 0x58, 120), 1));
  p.drawLine(QPointF(r.left() + 8, 19.5), QPointF(r.right() - 8, 19.5));
}

}  // namespace zandorel
