// The lobby stand-in's own command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launch_command.h"
#include "ticket.h"

namespace zandorel {

struct LobbyOptions {
  Endpoint server{"127.0.0.1", 4000};
  std::string account = "alice";
  std::string secretFile;
  std::optional<std::string> ticket;  // used as it stands instead of issuing one
  std::int64_t validity = kDefaultTicketValidity;
  int route = kRouteDirect;
  std::optional<Endpoint> proxy;
  std::string proxyUser;
  std::string proxyPasswordFile;
  std::string location = "Room 1";
  std::string client;  // empty: the client next to the lobby's own program
  bool autostart = false;
  std::string logFile;
  bool help = false;
};

struct ParsedLobbyOptions {
  std::optional<LobbyOptions> options;
  std::string error;  // when there are no options
};

// The arguments after the program's name; "--name value" and "--name=value" both work.
ParsedLobbyOptions ParseLobbyOptions(const std::vector<std::string>& args);

extern const char* const kLobbyUsage;

}  // namespace zandorel
