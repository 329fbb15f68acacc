// Keys on the table's card areas and the chat box.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyC = 67;

// A key on the table picture: F1 hides, Esc asks about leaving, Alt with C opens the chat window.
void OnTableKeyDown(Client& c, int keyCode, bool shift);
void InstallTableKeys(Client& c);

}  // namespace zandorel
