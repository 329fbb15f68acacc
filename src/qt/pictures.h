// The program's pictures, compiled in under their resource ids, and what is drawn where a picture
// is not there.
#pragma once
#include <QPainter>
#include <QPixmap>
#include <optional>
#include <vector>

#include "ui/forms.h"

namespace zandorel {

// The picture with this id, or a null pixmap. Decoded on first use and kept.
QPixmap Picture(int id);
// Whether Picture(id) has been decoded yet.
bool PictureDecoded(int id);
// Qt's painter hands a copy or a fill of more than about a hundred lines to its thread pool and
// waits for it; for the areas a table repaints that hand-over costs more than the copy, and far more
// on a busy machine. Drawn in bands of fewer lines, every copy stays on the window thread.
inline constexpr int kBandLines = 64;
void DrawInBands(QPainter& p, QPoint at, const QPixmap& pm);
void FillInBands(QPainter& p, const QRect& r, const QColor& colour);
// The picture with this id scaled to `size` (smoothly, once), or a null pixmap.
QPixmap PictureSized(int id, QSize size);
// The play area with its table picture (a drawn felt when the picture is missing), where it lies in
// `parts` of the window.
void PaintTable(QPainter& p, const QRectF& r, std::optional<int> picture, const QRegion& parts);
// The shaded box under a list's lines, of this size, painted once per size.
QPixmap ListBackground(QSize size);
// The background of a small window (the boards, the dialogs) of this size: a dark green gradient in
// a gold line, with the shaded boxes of its lists at `boxes` already drawn on it (as `ListBackground`
// would draw them), painted once per size and boxes. It has no alpha channel: showing it is a copy.
QPixmap SmallWindowBackground(QSize size, const std::vector<QRect>& boxes = {});
// The table window's frame and title strip, painted from the skin picture as the model places it.
void PaintWindowFrame(QPainter& p, const QRectF& r, const MainForm& m);

}  // namespace zandorel
