// The faces of the three button rows on the table: the table buttons `AnNiu`, the play controls
// `Operation` and the bid buttons `btnJiaofen`, at rest and under the mouse.
#pragma once
#include "session/table_state.h"

namespace zandorel {

enum class ButtonRow { Table, Operation, Bid };

// Element of the table-button picture table that table button k shows when nothing is on it; the
// start button shows its start face only before the first round of a fresh sitting.
int TableButtonNormalElement(const TableState& st, int k);

// Picture id of button i of a row, at rest or under the mouse; 0 for a button the row does not have.
int ButtonFacePicture(const TableState& st, ButtonRow row, int i, bool hover);

}  // namespace zandorel
