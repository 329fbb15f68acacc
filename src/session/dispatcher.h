// Every packet from the server passes through here, one at a time, in arrival order.
#pragma once
#include "session/client.h"

namespace zandorel {

// Handles `InboundPacket`. A fault while handling it restores the lobby and ends the program.
void DispatchPacket(Client& c);

// The server's answer to the login.
void OnEnterResult(Client& c, const Packet& p);

// The session's part of a deal: countdowns and keep-alive stop, the round is on.
void OnRoundStartMessage(Client& c, const Packet& p);

// Where the operator's pages live: ZANDOREL_SITE when set, else the build's setting.
std::string AdvertPageUrl(Client& c);

}  // namespace zandorel
