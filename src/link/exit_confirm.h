// Leaving the table through the exit confirmation window.
#pragma once
#include "session/client.h"

namespace zandorel {

// The exit table button: open the window, or close it when it shows.
void ToggleExitWindow(Client& c);
// Escape in the card areas: the same, centred on the table window.
void ToggleExitWindowByKey(Client& c);
void ConfirmExit(Client& c);
void CancelExit(Client& c);
// The table window itself closing: the program ends without asking.
void UnloadMainForm(Client& c);

void InstallExitInput(Client& c);

}  // namespace zandorel
