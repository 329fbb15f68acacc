// Login tickets: what the lobby hands the client for one table, and the game server checks.
// A ticket is "<expiry>.<mac>": the expiry in Unix seconds, and the first 32 lower-case hex digits
// of HMAC-SHA256(secret, "<account>$<expiry>"). Lobby and server share only the secret.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zandorel {

inline constexpr std::int64_t kDefaultTicketValidity = 600;
inline constexpr std::size_t kTicketMacDigits = 32;

// The ticket for an account that stays valid until the given Unix second.
std::string IssueTicket(std::string_view secret, std::string_view account, std::int64_t expiry);

}  // namespace zandorel
