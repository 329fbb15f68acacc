// The row of table buttons `AnNiu` 0..8.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kButtonExit = 8;

void OnTableButtonClick(Client& c, int k);
void InstallTableButtonInput(Client& c);

}  // namespace zandorel
