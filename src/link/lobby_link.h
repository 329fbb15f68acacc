// The link with the lobby program: finding it, the messages both ways, and leaving the table.
#pragma once
#include <cstdint>

#include "session/client.h"

namespace zandorel {

inline constexpr const char* kLobbyTitle = "Brannoch";
inline constexpr const char* kTableTitle = "Zandorel";

// Client to lobby.
inline constexpr std::uint32_t kMsgConnecting = 22;
inline constexpr std::uint32_t kMsgLinkUp = 771;
inline constexpr std::uint32_t kMsgLeaveAnswer = 1024;
inline constexpr std::uint32_t kMsgRoundBusyAnswer = 1125;
inline constexpr std::uint32_t kMsgLoginPending = 1126;
inline constexpr std::uint32_t kMsgRoundStarted = 1127;
// Lobby to client.
inline constexpr std::uint32_t kMsgRejoin = 22;
inline constexpr std::uint32_t kMsgStandUp = 771;
inline constexpr std::uint32_t kMsgLeave = 1024;
inline constexpr std::uint32_t kMsgRoundBusy = 1125;

void PostToLobby(Client& c, std::uint32_t message);
// Both end the program when the lobby window is gone.
void RestoreLobby(Client& c);
void MinimizeLobby(Client& c);

// The table window's procedure once start-up has installed it; returns the message's result.
std::int32_t LobbyWindowProc(Client& c, std::uint32_t message, std::int32_t wParam, std::int32_t lParam);
// What the table window does with messages the lobby link does not handle.
std::int32_t DefaultWindowProc(Client& c, std::uint32_t message, std::int32_t wParam, std::int32_t lParam);

void SendLeaveRequest(Client& c);
void LeaveTable(Client& c);
// Leaving the table while staying alive: the table goes down, the lobby comes up, the table is
// emptied and the round reset.
void GiveTableUp(Client& c);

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

// Picture id of a table button's face by its element in the button picture table.
int ButtonPictureId(const TableState& st, int element);

}  // namespace zandorel
