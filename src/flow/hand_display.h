// Showing the hands: where the own cards lie, and which picture each shows.
#pragma once
#include "session/client.h"

namespace zandorel {

// Places the own hand's slots 0 .. CardCount − 1 along the own card row, centred on the own anchor:
// slot i of n at AnchorX − 90 × ScaleX × (0.39 + 0.11 × n) + 0.22 × i × its width, at HandBaseTop
// (a raised card one fifth of its height above), shown and brought to the front in slot order so
// that each card overlaps the one to its left.
void LayOutOwnHand(Client& c);

// The left edge of card t of a row of n cards around centre x, for a card `width` wide; `unit` is
// the design width the row is measured in (90 for the own hand and own plays, 80 for revealed hands).
double RowLeft(double anchorX, float scaleX, double unit, int n, int t, double width);

}  // namespace zandorel
