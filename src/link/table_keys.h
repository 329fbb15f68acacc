// Keys on the table's card areas and the chat box.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyC = 67;

// Loads the chat window `Talk` if it is not yet: translucent where the system allows, and placed
// two thirds down and a third across the screen by the table window's size.
void LoadTalkWindow(Client& c);
// Shows the chat window topmost over the lower middle of the table, two thirds down the play area
// and a third in from its left edge.
void ShowTalkOverTable(Client& c);

// A key on the table picture: F1 hides, Esc asks about leaving, Alt with C opens the chat window.
void OnTableKeyDown(Client& c, int keyCode, bool shift);
void InstallTableKeys(Client& c);

}  // namespace zandorel
