// Login tickets: the lobby vouches for an account with "<expiry>.<hex>", where expiry is a Unix time
// in seconds and hex the first 32 lower-case hexadecimal digits of HMAC-SHA256(secret,
// "<account>$<expiry>"), the secret being shared by the lobby and the game server. The lobby
// stand-in links this unit to issue tickets the same way.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zandorel::server {

enum class TicketCheck { Valid, Malformed, BadSignature, Expired };

// Accounts are 1..16 printable ASCII characters other than space, '$' (which separates the account
// from the expiry in the signed text) and '~' (which marks the server's bots): they travel in 16-byte
// single-byte fields and go into the log.
bool IsValidAccountName(std::string_view account);

std::string MakeTicket(std::string_view secret, std::string_view account, std::int64_t expiry);

TicketCheck CheckTicket(std::string_view secret, std::string_view account, std::string_view ticket,
                        std::int64_t now);

// Compares two texts in a time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace zandorel::server
