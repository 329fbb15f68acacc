// Keys on the table's card areas and the chat box.
#pragma once
#include "session/client.h"

namespace zandorel {

void OnTableKeyDown(Client& c, int keyCode, bool shift);
void InstallTableKeys(Client& c);

}  // namespace zandorel
