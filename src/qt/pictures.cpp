#include "qt/pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QResource>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

#include "chrome/layout.h"

namespace zandorel {

namespace {

QHash<int, QPixmap>& Decoded() {
  static QHash<int, QPixmap> cache;
  return cache;
}

// A picture's encoded bytes lie in the program's read-only data, mapped from its file, and are read
// once: the decoded picture is kept. The pages wholly inside them are given back; should the bytes be
// read again, they come back from the file as they were.
void ReleaseEncoded(const QString& path) {
  const QResource r(path);
  if (!r.isValid() || !r.data() || r.size() <= 0) return;
  const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  const auto begin = (std::uintptr_t(r.data()) + page - 1) & ~(page - 1);
  const auto end = (std::uintptr_t(r.data()) + std::uintptr_t(r.size())) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace

QPixmap Picture(int id) {
  auto& cache = Decoded();
  auto it = cache.find(id);
  if (it != cache.end()) return *it;
  // Decoded when first shown, not at start: a table shows a few dozen of the program's pictures.
  const QString path = QStringLiteral(":/pictures/%1.png").arg(id);
  QPixmap pm(path);
  ReleaseEncoded(path);
  cache.insert(id, pm);
  return pm;
}

bool PictureDecoded(int id) { return Decoded().contains(id); }

void DrawInBands(QPainter& p, QPoint at, const QPixmap& pm) {
  for (int y = 0; y < pm.height(); y += kBandLines)
    p.drawPixmap(at + QPoint(0, y), pm, QRect(0, y, pm.width(), std::min(kBandLines, pm.height() - y)));
}

void FillInBands(QPainter& p, const QRect& r, const QColor& colour) {
  for (int y = r.top(); y <= r.bottom(); y += kBandLines)
    p.fillRect(QRect(r.left(), y, r.width(), std::min(kBandLines, r.bottom() + 1 - y)), colour);
}

QPixmap PictureSized(int id, QSize size) {
  QPixmap pm = Picture(id);
  if (pm.isNull() || size.isEmpty() || pm.size() == size) return pm;
  // Cards, buttons and fans are shown at a handful of sizes: each is scaled once, then only copied.
  static QHash<QPair<int, QPair<int, int>>, QPixmap> cache;
  const auto key = qMakePair(id, qMakePair(size.width(), size.height()));
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  QPixmap scaled = pm.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  cache.insert(key, scaled);
  return scaled;
}

namespace {

// A picture of this size painted once by `paint` (on a clear pixmap), then only copied.
QPixmap PaintedOnce(QHash<QPair<int, int>, QPixmap>& cache, QSize size, const std::function<void(QPainter&, QRectF)>& paint) {
  const auto key = qMakePair(size.width(), size.height());
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
  p.end();
  cache.insert(key, pm);
  return pm;
}

}  // namespace

QPixmap ListBackground(QSize size) {
  static QHash<QPair<int, int>, QPixmap> cache;
  return PaintedOnce(cache, size, [](QPainter& p, QRectF all) {
    QPainterPath path;
    path.addRoundedRect(all, 4, 4);
    p.fillPath(path, QColor(0, 0, 0, 110));
  });
}

QPixmap SmallWindowBackground(QSize size, const std::vector<QRect>& boxes) {
  // A board's lists stay where they are, so a window has one or two of these in a session.
  static std::map<std::vector<int>, QPixmap> cache;
  std::vector<int> key{size.width(), size.height()};
  for (const QRect& box : boxes) key.insert(key.end(), {box.x(), box.y(), box.width(), box.height()});
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= 32) cache.clear();
  QPixmap pm(size);
  pm.fill(Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF all(QPointF(0, 0), QSizeF(size));
  QLinearGradient g(all.topLeft(), all.bottomLeft());
  g.setColorAt(0, QColor(0x2b, 0x4a, 0x3a));
  g.setColorAt(1, QColor(0x16, 0x2b, 0x22));
  p.fillRect(all, g);
  p.setPen(QPen(QColor(0xc9, 0xa4, 0x4c), 2));
  p.drawRect(all.adjusted(1, 1, -1, -1));
  for (const QRect& box : boxes) p.drawPixmap(box.topLeft(), ListBackground(box.size()));
  p.end();
  cache.emplace(std::move(key), pm);
  return pm;
}

void PaintTable(QPainter& p, const QRectF& r, std::optional<int> picture, const QRegion& parts) {
  if (picture) {
    QPixmap pm = Picture(*picture);
    if (!pm.isNull()) {
      // At the reduced scale the small table is painted at its own size from the corner. Only the
      // parts repainted are copied, each on its own.
      if (*picture == kPictureTableSmall || QSizeF(pm.size()) == r.size()) {
        const QPoint at = r.topLeft().toPoint();
        for (const QRect& part : parts) {
          const QRect from = part.translated(-at).intersected(pm.rect());
          for (int y = from.top(); y <= from.bottom(); y += kBandLines)
            p.drawPixmap(at + QPoint(from.left(), y), pm, QRect(from.left(), y, from.width(), std::min(kBandLines, from.bottom() + 1 - y)));
        }
      } else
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

void PaintWindowFrame(QPainter& p, const QRectF& r, const MainForm& m) {
  FillInBands(p, r.toAlignedRect(), Qt::black);
  if (!m.Skin.picture) return;
  QPixmap skin = Picture(*m.Skin.picture);
  if (skin.isNull()) return;
  // Pieces are copied as the skin has them: a smoothed stretch would blend in the neighbouring piece.
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const SkinPiece& piece : FramePieces(m))
    p.drawPixmap(QRectF(piece.left / 15, piece.top / 15, piece.width / 15, piece.height / 15), skin,
                 QRectF(piece.fromLeft / 15, piece.fromTop / 15, piece.fromWidth / 15, piece.fromHeight / 15));
  p.restore();
}

}  // namespace zandorel
