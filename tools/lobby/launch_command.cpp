/*
 * Checks and assembles the single argument the client is started with. CheckLaunchFields refuses
 * any field that would shift the "$"-separated layout or leave the client's ranges. Compose joins
 * the ten fields, each followed by "$". BuildCommandLine and LoggableCommandLine both go through
 * Compose and differ only in how the ticket and proxy password appear, so the logged line has the
 * same fields as the real one. ParseEndpoint splits HOST:PORT text for both the options and the
 * form.
 */
#include "launch_command.h"

#include <charconv>

namespace zandorel {

namespace {

// Unlike IsPlainToken, this lets spaces and bytes from 0x80 up through, so a location like "Room
// 1" passes.
bool HasControlOrDollar(std::string_view s) {
  for (unsigned char c : s)
    if (c == '$' || c < 0x20 || c == 0x7F) return true;
  return false;
}

// One byte per character in the login packet: printable ASCII without spaces.
bool IsPlainToken(std::string_view s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7F || c == '$') return false;
  return true;
}

// The reason names which endpoint failed, e.g. "proxy port 0 is outside 1..65535".
std::optional<std::string> CheckEndpoint(const Endpoint& e, const std::string& what) {
  if (e.host.empty()) return what + " address is empty";
  if (!IsPlainToken(e.host)) return what + " address \"" + e.host + "\" is not a plain host name or address";
  if (e.port < 1 || e.port > kHighestPort)
    return what + " port " + std::to_string(e.port) + " is outside 1.." + std::to_string(kHighestPort);
  return std::nullopt;
}

std::string Compose(const LaunchRequest& f, const std::string& ticket, const std::string& password) {
  bool proxy = f.route == kRouteProxy;
  std::string line;
  for (const std::string& field :
       {f.account, ticket, f.server.host, std::to_string(f.server.port), f.location, std::to_string(f.route),
        proxy ? f.proxy.host : std::string(), std::to_string(proxy ? f.proxy.port : 0),
        proxy ? f.proxyUser : std::string(), proxy ? password : std::string()}) {
    line += field;
    line += '$';
  }
  return line;
}

}  // namespace

std::optional<Endpoint> ParseEndpoint(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Endpoint> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Splits at the last colon, so "::1:8080" gives host "::1" and port 8080; ":80" (empty host) and
  // a text with no colon are refused.
  std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return fail("\"" + std::string(text) + "\" is not HOST:PORT");
  Endpoint e;
  e.host = std::string(text.substr(0, colon));
  std::string_view port = text.substr(colon + 1);
  // No leading space or plus is accepted; "-5" parses but is then refused by the range check.
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), e.port);
  if (port.empty() || ec != std::errc() || end != port.data() + port.size())
    return fail("\"" + std::string(port) + "\" is not a port number");
  if (e.port < 1 || e.port > kHighestPort)
    return fail("port " + std::string(port) + " is outside 1.." + std::to_string(kHighestPort) +
                " (the client keeps ports in 16-bit signed numbers)");
  return e;
}

// Returns the first failing reason in field order: account, ticket, server, location, route, then
// the proxy fields.
std::optional<std::string> CheckLaunchFields(const LaunchRequest& f) {
  if (f.account.empty()) return "the account is empty";
  if (!IsPlainToken(f.account)) return "the account may only hold printable ASCII characters without spaces or \"$\"";
  if (HasControlOrDollar(f.ticket)) return "the ticket holds \"$\" or a control character";
  if (auto e = CheckEndpoint(f.server, "server")) return e;
  if (HasControlOrDollar(f.location)) return "the location holds \"$\" or a control character";
  if (f.route != kRouteDirect && f.route != kRouteProxy)
    return "route " + std::to_string(f.route) + " is neither 0 (direct) nor 5 (proxy)";
  // Proxy fields are checked only on route 5; on route 0 Compose blanks them, so leftover proxy
  // values cannot cause a refusal.
  if (f.route == kRouteProxy) {
    if (auto e = CheckEndpoint(f.proxy, "proxy")) return e;
    if (HasControlOrDollar(f.proxyUser) || f.proxyUser.size() > 255)
      return "the proxy user holds \"$\" or a control character, or is longer than 255 bytes";
    if (HasControlOrDollar(f.proxyPassword) || f.proxyPassword.size() > 255)
      return "the proxy password holds \"$\" or a control character, or is longer than 255 bytes";
  }
  return std::nullopt;
}

std::string BuildCommandLine(const LaunchRequest& f) { return Compose(f, f.ticket, f.proxyPassword); }

std::string LoggableCommandLine(const LaunchRequest& f) {
  // An empty password stays empty, so the log still shows whether one was given.
  return Compose(f, Shortened(f.ticket), f.proxyPassword.empty() ? std::string() : "***");
}

std::string Shortened(std::string_view credential) {
  constexpr std::size_t kShown = 6;
  // An empty ticket stays empty, so the logged field is empty too.
  if (credential.empty()) return {};
  // A credential of six characters or fewer would be shown whole: show none of it.
  if (credential.size() <= kShown) return "…";
  return std::string(credential.substr(0, kShown)) + "…";
}

}  // namespace zandorel
