// Login tickets: what the lobby hands the client for one table, and the game server checks.
// A ticket is "<expiry>.<mac>": the expiry in Unix seconds, and the first 32 lower-case hex digits
// of HMAC-SHA256(secret, "<account>$<expiry>"). Lobby and server share only the secret, and the
// lobby makes tickets with the server's own code so that the two can never disagree.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "server/ticket.h"

namespace zandorel {

inline constexpr std::int64_t kDefaultTicketValidity = 600;
inline constexpr std::size_t kTicketMacDigits = 32;

// The ticket for an account that stays valid until the given Unix second.
inline std::string IssueTicket(std::string_view secret, std::string_view account, std::int64_t expiry) {
  return server::MakeTicket(secret, account, expiry);
}

}  // namespace zandorel
