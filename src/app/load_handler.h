// The table window's load handler: the whole start-up, from the single-instance test to the window
// procedure that takes the lobby's messages.
#pragma once
#include "session/client.h"

namespace zandorel {

void OnMainFormLoad(Client& c);

}  // namespace zandorel
