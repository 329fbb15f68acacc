// Which picture a control shows, by the tables of picture ids at the two scales.
#pragma once
#include "session/table_state.h"

namespace zandorel {

// Picture id of a table button's face by its element in the button picture table.
int ButtonPictureId(const TableState& st, int element);

}  // namespace zandorel
