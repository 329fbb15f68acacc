// The four suit symbols as outlines, drawn from our own curves.
#pragma once
#include <QColor>
#include <QPainterPath>

namespace zandorel::art {

// Suit index 0 spades, 1 hearts, 2 clubs, 3 diamonds.
inline constexpr int kSpades = 0;
inline constexpr int kHearts = 1;
inline constexpr int kClubs = 2;
inline constexpr int kDiamonds = 3;

bool IsRedSuit(int suit);
// Ink of a suit: deep crimson or near black.
QColor SuitInk(int suit);
// The outline of a suit symbol centred on c, h pixels high (width follows the symbol's shape);
// flipped upside down when inverted.
QPainterPath SuitPip(int suit, QPointF c, double h, bool inverted = false);

}  // namespace zandorel::art
