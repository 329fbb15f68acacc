/*
 * Turns the lobby's arguments into LobbyOptions. Options that take a value map to setters in a
 * table, and flags are handled separately. Setters record failure in a shared error string, and
 * the first error stops the scan and is returned instead of options.
 */
#include "lobby_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace zandorel {

const char* const kLobbyUsage =
    "usage: zandorel-lobby [--server HOST:PORT] [--account NAME] [--secret-file F | --ticket T]\n"
    "                      [--validity SECONDS] [--route 0|5] [--proxy HOST:PORT] [--proxy-user U]\n"
    "                      [--proxy-password-file F] [--location TEXT] [--client PATH] [--autostart]\n"
    "                      [--log-file F]\n"
    "Stands in for the lobby: takes the client's window messages, starts the client with its\n"
    "command line and a login ticket, and logs every message in both directions.\n"
    "  --server HOST:PORT        game server (default 127.0.0.1:4000)\n"
    "  --account NAME            player's account (default alice)\n"
    "  --secret-file F           issue tickets with the secret in F (shared with the game server)\n"
    "  --ticket T                use this ticket as it stands\n"
    "  --validity SECONDS        how long an issued ticket is valid (default 600)\n"
    "  --route 0|5               0 connect directly, 5 through the proxy (default 0)\n"
    "  --proxy HOST:PORT         SOCKS5 proxy for route 5\n"
    "  --proxy-user U            proxy user name\n"
    "  --proxy-password-file F   proxy password, read from F\n"
    "  --location TEXT           text shown at the top of the table (default \"Room 1\")\n"
    "  --client PATH             client program (default: zandorel next to this program)\n"
    "  --autostart               start the client at once\n"
    "  --log-file F              also append every log line to F\n"
    "Environment: ZANDOREL_WINDOWS (window folder), ZANDOREL_LOBBY_CONTROL (control socket path).\n";

ParsedLobbyOptions ParseLobbyOptions(const std::vector<std::string>& args) {
  LobbyOptions o;
  std::string error;
  // Generic target, so the same helper fills both the plain server Endpoint and the optional
  // proxy.
  auto endpoint = [&error](const std::string& v, auto& target) {
    std::string why;
    auto e = ParseEndpoint(v, &why);
    if (!e) error = why;
    else target = *e;
  };
  using Setter = std::function<void(const std::string&)>;
  const std::map<std::string, Setter> valued = {
      {"--server", [&](const std::string& v) { endpoint(v, o.server); }},
      {"--account", [&](const std::string& v) { o.account = v; }},
      {"--secret-file", [&](const std::string& v) { o.secretFile = v; }},
      {"--ticket", [&](const std::string& v) { o.ticket = v; }},
      {"--validity",
       [&](const std::string& v) {
         std::int64_t n = 0;
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         // "600" is taken; "10m", "0", "-5" and "" are refused.
         if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n <= 0)
           error = "--validity wants a positive number of seconds";
         else o.validity = n;
       }},
      {"--route",
       [&](const std::string& v) {
         if (v == "0") o.route = kRouteDirect;
         else if (v == "5") o.route = kRouteProxy;
         else error = "--route is 0 (direct) or 5 (proxy)";
       }},
      {"--proxy", [&](const std::string& v) { endpoint(v, o.proxy); }},
      {"--proxy-user", [&](const std::string& v) { o.proxyUser = v; }},
      {"--proxy-password-file", [&](const std::string& v) { o.proxyPasswordFile = v; }},
      {"--location", [&](const std::string& v) { o.location = v; }},
      {"--client", [&](const std::string& v) { o.client = v; }},
      {"--log-file", [&](const std::string& v) { o.logFile = v; }},
  };
  // Stops at the first error; an option given twice keeps its last value.
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits only "--" options at their first "=": "--location=a=b" gives "a=b", while "-h=x" is
    // not split and ends as an unknown option.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Help does not end the scan, so errors later in the arguments are still reported.
    if (name == "--autostart" || name == "--help" || name == "-h") {
      if (value) error = name + " takes no value";
      else (name == "--autostart" ? o.autostart : o.help) = true;
      continue;
    }
    auto it = valued.find(name);
    if (it == valued.end()) {
      error = "unknown option " + name;
      break;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        break;
      }
      // The next argument is taken whatever it looks like: "--account --autostart" sets the
      // account to "--autostart".
      value = args[++i];
    }
    it->second(*value);
  }
  // Checked after all arguments, so the order in which the two appear does not matter.
  if (error.empty() && !o.secretFile.empty() && o.ticket)
    error = "give either --secret-file or --ticket, not both";
  if (!error.empty()) return {std::nullopt, error};
  return {o, {}};
}

}  // namespace zandorel
