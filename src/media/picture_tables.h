// The picture tables: which resource a card face, a fan of backs, a button, a bubble, a head or a
// ready mark shows, at the scale chosen at start-up.
#pragma once
#include "session/client.h"

namespace zandorel {

// Fills every table for the scale in use (`ScaleX` exactly 1.0 or not). Run once at start-up,
// before the table is laid out.
void FillPictureTables(TableState& st);

// Picture id of a table button's face by its element in the button picture table.
int ButtonPictureId(const TableState& st, int element);

// Gives a control the picture of a table element; an element no table fills (0, or outside the
// table) leaves the control's picture as it was.
template <std::size_t N>
void LoadPicture(Control& ctl, const std::array<std::int16_t, N>& table, int element) {
  if (element < 0 || std::size_t(element) >= N || table[std::size_t(element)] == 0) return;
  ctl.picture = table[std::size_t(element)];
}

}  // namespace zandorel
