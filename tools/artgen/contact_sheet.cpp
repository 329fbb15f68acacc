/*
 * Lays out numbered pictures in rows of a fixed page width, then paints each one under its id onto
 * a single sheet. A first pass only computes positions and the final row's height, so the sheet's
 * size is known before any drawing starts.
 */
#include "contact_sheet.h"

#include <QPainter>
#include <algorithm>

#include "paint_kit.h"

namespace zandorel::art {

QImage ContactSheet(const std::vector<std::pair<int, QImage>>& pictures, int width) {
  // Large pictures (tables) are shown at half size; the rest at 1:1, flowed in rows.
  const int gap = 8, label = 14;
  struct Placed {
    int id;
    QRect at;
    const QImage* img;
  };
  std::vector<Placed> placed;
  int x = gap, y = gap, rowH = 0;
  for (const auto& [id, img] : pictures) {
    // Only large pictures are halved, so a 1024 × 768 table is shown at 512 × 384.
    QSize s = img.width() > 400 ? img.size() / 2 : img.size();
    if (x + s.width() + gap > width) {
      x = gap;
      y += rowH + label + gap;
      rowH = 0;
    }
    placed.push_back({id, QRect(QPoint(x, y + label), s), &img});
    // Advancing at least 28 pixels keeps the id labels of very narrow pictures from running into
    // each other.
    x += std::max(s.width(), 28) + gap;
    rowH = std::max(rowH, s.height());
  }
  QImage sheet(width, y + rowH + label + gap, QImage::Format_RGB32);
  sheet.fill(QColor(0x2A, 0x4A, 0x38));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setFont(Font("DejaVu Sans", 10, QFont::Normal));
  for (const Placed& pl : placed) {
    p.setPen(QColor(0xF0, 0xE6, 0xC0));
    // Labels sit 3 pixels above each picture, inside the 14-pixel band reserved over each row.
    p.drawText(QPoint(pl.at.left(), pl.at.top() - 3), QString::number(pl.id));
    p.drawImage(pl.at, *pl.img);
  }
  return sheet;
}

}  // namespace zandorel::art
