// Every packet from the server passes through here, one at a time, in arrival order.
#pragma once
#include "session/client.h"

namespace zandorel {

// Handles `InboundPacket`: records the stamp, decodes the message once and calls its handler slot.
// A packet of a known type that does not decode, or a fault while handling it, restores the lobby
// and ends the program.
void DispatchPacket(Client& c);

// The server's answer to the login.
void OnEnterResult(Client& c, const wire::from_server::EnterResult& m);

// The session's part of a deal: countdowns and keep-alive stop, the round is on.
void OnRoundStartMessage(Client& c, const wire::from_server::RoundStart& m);

// Where the operator's pages live: ZANDOREL_SITE when set, else the build's setting.
std::string AdvertPageUrl(Client& c);

}  // namespace zandorel
