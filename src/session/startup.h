// The launch parameters of the command line and the login packet built from them.
#pragma once
#include <optional>
#include <string>

#include "session/table_state.h"

namespace zandorel {

enum class CommandLineError { None, Empty, Invalid };

struct ParsedCommandLine {
  CommandLineError error = CommandLineError::None;
  LaunchFields params;
};

// Reads the ten `$`-terminated fields; the proxy user and password come with their lengths.
ParsedCommandLine ParseCommandLine(const std::string& commandLine);

// An integer of a launch field within [low, high]; nothing when the text is not one.
std::optional<std::int32_t> ParseLaunchInt(const std::string& text, std::int32_t low, std::int32_t high);

// The login packet: type 18, account from byte 16, ticket from byte 32, one byte a character.
// Nothing when a character is not a single byte in the code page or a text runs past byte 271.
std::optional<Packet> BuildLoginPacket(const std::string& account, const std::string& ticket);

}  // namespace zandorel
