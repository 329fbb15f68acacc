// The felt of the table and the pieces of the window frame.
#pragma once
#include <QPainter>
#include <QSizeF>

namespace zandorel::art {

enum class Felt { Green, Blue };

// The table drawn into the whole picture; designed at 1024 x 768 and scaled to the size.
void PaintTableFelt(QPainter& p, QSizeF size, Felt felt);

// The window frame pieces, cut nine-slice fashion: corners 8 x 20 at the top and 8 x 8 at the
// bottom, the right-hand pieces from column 38, the bottom pieces from row 212, the top and bottom
// edges from columns 8..37, the side edges from rows 20..211 (a 46 x 220 picture).
void PaintWindowSkin(QPainter& p, QSizeF size);

}  // namespace zandorel::art
