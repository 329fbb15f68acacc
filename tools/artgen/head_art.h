// Head pictures: friendly portraits, ten men (index 0..9) and ten women (10..19).
#pragma once
#include <QPainter>
#include <QSizeF>

namespace zandorel::art {

void PaintHead(QPainter& p, QSizeF size, int index);

}  // namespace zandorel::art
