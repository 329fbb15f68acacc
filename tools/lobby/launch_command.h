// The client's command line: one argument of ten "$"-terminated fields, in the order
// account$ticket$serverHost$serverPort$location$route$proxyHost$proxyPort$proxyUser$proxyPassword$
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "session/connect.h"

namespace zandorel {

// Any TCP port; the client takes the whole range.
inline constexpr int kHighestPort = 65535;

struct Endpoint {
  std::string host;
  int port = 0;
};

// "HOST:PORT"; nothing (and why in *error) when it is not one.
std::optional<Endpoint> ParseEndpoint(std::string_view text, std::string* error);

struct LaunchRequest {
  std::string account;
  std::string ticket;
  Endpoint server;
  std::string location;
  int route = kRouteDirect;
  Endpoint proxy;
  std::string proxyUser;
  std::string proxyPassword;
};

// Why these fields would not reach the client as they are, or nothing when they would. A "$" or a
// line break inside a field would shift every field after it, so such fields are refused.
std::optional<std::string> CheckLaunchFields(const LaunchRequest& f);

// The argument the client is started with. On the direct route the proxy fields stay empty (port 0),
// so that no proxy password is put on a command line for nothing.
std::string BuildCommandLine(const LaunchRequest& f);

// The same line as the log shows it: the ticket shortened, the proxy password hidden.
std::string LoggableCommandLine(const LaunchRequest& f);

// At most the first six characters of a credential, then "…".
std::string Shortened(std::string_view credential);

}  // namespace zandorel
