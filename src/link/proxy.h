// Reaching the game server through a SOCKS5 proxy: the TCP connection to the proxy, the handshake
// on that same socket (greeting, optional user name and password, CONNECT to the server's IPv4
// address), and the login once the proxy has opened the route.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/client.h"

namespace zandorel {

// How long the TCP connection to the proxy may take. A proxy on the player's network answers in a
// moment; one that has not answered in ten seconds is taken as unreachable.
inline constexpr int kProxyConnectLimitMs = 10000;
// How often the wait for that connection looks at the socket.
inline constexpr int kProxyConnectPollMs = 50;

inline constexpr const char* kProxyRequestFailed = "请求代理失败！";
inline constexpr const char* kProxyUserRefused = "代理服务器用户验证失败！";
inline constexpr const char* kProxyRouteRefused = "通过代理连接主站失败！";

// The handshake's steps: a request to send (1, 3, 5) or a reply awaited (2, 4, 6).
namespace proxy_step {
inline constexpr std::uint8_t Connected = 0;
inline constexpr std::uint8_t Greeting = 1;
inline constexpr std::uint8_t AwaitMethod = 2;
inline constexpr std::uint8_t Authenticate = 3;
inline constexpr std::uint8_t AwaitAuthentication = 4;
inline constexpr std::uint8_t Connect = 5;
inline constexpr std::uint8_t AwaitRoute = 6;
}  // namespace proxy_step

// Opens the TCP connection to the proxy and starts the handshake. When the proxy cannot be
// reached in time the socket is closed again; outside a reconnect the player is told.
void ConnectThroughProxy(Client& c);
// Sends the request of step 1, 3 or 5 and moves the step on to the reply it awaits.
void SendProxyRequest(Client& c, std::uint8_t& step);
// Judges what has arrived of the awaited reply; called after every batch of bytes while the link
// is not ready. A reply is judged only once the bytes that decide it are all there.
void OnProxyReply(Client& c, std::uint8_t& step);
void ResetProxyReply(TableState& st);

// The request bytes of step 1, 3 or 5 for these launch fields; empty for any other step.
std::vector<std::uint8_t> ProxyRequest(const LaunchFields& launch, std::uint8_t step);
// The four address bytes of a dotted IPv4 text; a part that is missing or not a number 0..255
// gives 0, so a host name gives 0.0.0.0.
std::array<std::uint8_t, 4> DottedAddressBytes(const std::string& host);

// Fills the client's proxy hooks.
void InstallProxy(Client& c);

}  // namespace zandorel
