// Small pictures of the table and its window: the window icon and chrome buttons, the landlord
// marker, the turn clock and the frame laid over a wild card on the table.
#pragma once
#include <QPainter>
#include <QSizeF>

namespace zandorel::art {

void PaintWindowIcon(QPainter& p, QSizeF size);

enum class Chrome { Minimise, Close };
enum class ChromeFace { Normal, Hover, Pressed };
void PaintChromeButton(QPainter& p, QSizeF size, Chrome which, ChromeFace face);

// A crown over a ribbon reading "地主".
void PaintLandlordMarker(QPainter& p, QSizeF size);

// An alarm clock whose face is left blank for the seconds shown over it.
void PaintTurnClock(QPainter& p, QSizeF size);

// A glowing gold frame with a clear middle, laid over a wild card.
void PaintWildFrame(QPainter& p, QSizeF size);

}  // namespace zandorel::art
