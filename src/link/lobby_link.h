// The lobby's messages to the table window, the table window's own state changes and the hide key.
#pragma once
#include <cstdint>

#include "session/lobby_calls.h"

namespace zandorel {

// The table window's procedure once start-up has installed it; returns the message's result.
std::int32_t LobbyWindowProc(Client& c, std::uint32_t message, std::int32_t wParam, std::int32_t lParam);
// What the table window does with messages the lobby link does not handle.
std::int32_t DefaultWindowProc(Client& c, std::uint32_t message, std::int32_t wParam, std::int32_t lParam);

// The table window's resize handler: whenever the table comes up, the lobby goes down.
void OnTableWindowResize(Client& c);
// Runs the resize handler when the table window's size or state has changed since the last look.
void CheckTableWindowState(Client& c);
// The hide key (F1): the table and the lobby both go out of sight.
void HideByKey(Client& c);
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyEscape = 27;

// Loads one of the small windows; on the systems that can, it turns translucent.
void LoadSmallWindow(Client& c, Form& f);
bool TranslucencyApplies(Client& c);

}  // namespace zandorel
