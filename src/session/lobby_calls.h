// Calls on the lobby program that every part of the table makes: messages to it, bringing it up or
// down, and leaving the table.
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

void SendLeaveRequest(Client& c);
void LeaveTable(Client& c);
// Leaving the table while staying alive: the table goes down, the lobby comes up, the table is
// emptied and the round reset.
void GiveTableUp(Client& c);

}  // namespace zandorel
