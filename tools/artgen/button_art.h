// Captioned picture buttons: table buttons, window buttons, play and bid buttons, ready marks.
#pragma once
#include <QPainter>
#include <QSizeF>
#include <QString>

#include "paint_kit.h"

namespace zandorel::art {

// Button looks. Each has a face under the mouse that is brighter and carries a glow.
enum class Tone { Jade, Gold, Crimson, Azure, Walnut, Slate, Grey };

enum class Face { Normal, Hover, Disabled };

// A button filling the picture with its caption.
void PaintButton(QPainter& p, QSizeF size, const QString& caption, Tone tone, Face face);

// The ready mark of a wealth class: 0 bronze, 1 silver, 2 gold.
void PaintReadyMark(QPainter& p, QSizeF size, int wealthClass);

}  // namespace zandorel::art
