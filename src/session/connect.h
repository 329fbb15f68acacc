// Opening the link to the game server by the launch's route: straight to the server, or through the
// SOCKS5 proxy. Start-up, the lobby's rejoin and the reconnect all open it this way.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kRouteDirect = 0;
inline constexpr int kRouteProxy = 5;

// Incoming bytes go to the receive ring again and the socket starts over. Direct: connect to the
// server and let the connect task send the login once the socket is up. Proxy: the proxy handshake
// takes over and sends the login itself. Any other route starts nothing.
void ConnectByRoute(Client& c);

}  // namespace zandorel
