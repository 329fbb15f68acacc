// The launch parameters of the command line and the login packet built from them.
#pragma once
#include <optional>
#include <string>

#include "session/client.h"

namespace zandorel {

struct LaunchParameters {
  std::string AccountName;
  std::string LoginTicket;
  std::string ServerHost;
  std::int32_t ServerPort = 0;
  std::string LocationText;
  std::int16_t ConnectRoute = 0;
  std::string ProxyHost;
  std::int32_t ProxyPort = 0;
  std::string ProxyUser;
  std::string ProxyPassword;
  bool SpectatorMode = false;
};

enum class CommandLineError { None, Empty, Invalid };

struct ParsedCommandLine {
  CommandLineError error = CommandLineError::None;
  LaunchParameters params;
};

// Reads the ten `$`-terminated fields.
ParsedCommandLine ParseCommandLine(const std::string& commandLine);

// An integer of a launch field within [low, high]; nothing when the text is not one.
std::optional<std::int32_t> ParseLaunchInt(const std::string& text, std::int32_t low, std::int32_t high);

// The login packet: type 18, account from byte 16, ticket from byte 32, one byte a character.
// Nothing when a character is not a single byte in the code page or a text runs past byte 271.
std::optional<Packet> BuildLoginPacket(const std::string& account, const std::string& ticket);

}  // namespace zandorel
