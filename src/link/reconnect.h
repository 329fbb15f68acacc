// Getting back to the table after the link to the game server dropped during a round: the hidden
// reconnect window counts down to the first attempt, then tries every three seconds, at most 21
// times, logging in again with the re-login packet that names the last packet seen.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kReconnectAttemptLimit = 21;
inline constexpr const char* kReconnecting = "正在重新连接服务器...";
inline constexpr const char* kReconnectWaiting = "正在重连服务器，请等待...！";
inline constexpr const char* kReconnectGaveUp = "重连失败，请检查您的网络！";
inline constexpr const char* kReloginRefused = "重连服务器失败，退出后请重新入座！";

// The reconnect window's load handler; the link watch has just loaded it, hidden.
void OnReconnectFormLoad(Client& c);
// The countdown before the first attempt.
void OnTimerReconnect(Client& c);
// Every three seconds: done once the route is open again, otherwise one more attempt, or give up.
void OnTimerCount(Client& c);
// One attempt: the login packet becomes the re-login with the last stamp, the socket starts over
// and the route is opened again.
void StartReconnectAttempt(Client& c, Packet& login);
// The server's answer to the re-login.
void OnReloginReply(Client& c, const wire::from_server::ReconnectResult& reply);

// Fills the client's reconnect hook, the reconnect window's timers and the re-login answer slot.
void InstallReconnect(Client& c);

}  // namespace zandorel
