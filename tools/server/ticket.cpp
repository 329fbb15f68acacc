/*
 * Issues and checks login tickets of the form "<expiry>.<hex>", where hex is the first 16 bytes of
 * an HMAC-SHA256 over "<account>$<expiry>" written as lower-case hex. MakeTicket and CheckTicket
 * both build the signed text through Signature, so issuing and checking cannot drift apart.
 * CheckTicket parses the expiry, checks the account name and compares signatures, and only then
 * looks at the clock.
 */
#include "server/ticket.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>

namespace zandorel::server {
namespace {

std::string Signature(std::string_view secret, std::string_view account, std::int64_t expiry) {
  const std::string message = std::string(account) + "$" + std::to_string(expiry);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // HMAC() takes a null key as "no key"; an empty secret must still be a key.
  static const unsigned char kEmpty = 0;
  const void* key = secret.empty() ? static_cast<const void*>(&kEmpty) : secret.data();
  HMAC(EVP_sha256(), key, static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  // The ticket carries the first half of the MAC (32 hex digits): enough against guessing, and short
  // enough for the login packet.
  for (unsigned int i = 0; i < length && i < 16; ++i) {
    hex += kHex[mac[i] >> 4];
    hex += kHex[mac[i] & 15];
  }
  return hex;
}

}  // namespace

bool IsValidAccountName(std::string_view account) {
  if (account.empty() || account.size() > 16) return false;
  for (char c : account) {
    // A char may be signed, so bytes of 0x80 and above come out negative and fail `c > ' '`, just
    // as control characters and space do.
    const bool ok = c > ' ' && c < 0x7F && c != '$' && c != '~';
    if (!ok) return false;
  }
  return true;
}

std::string MakeTicket(std::string_view secret, std::string_view account, std::int64_t expiry) {
  return std::to_string(expiry) + "." + Signature(secret, account, expiry);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // Only a length mismatch returns early; for equal lengths every byte is visited.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

TicketCheck CheckTicket(std::string_view secret, std::string_view account, std::string_view ticket,
                        std::int64_t now) {
  const auto dot = ticket.find('.');
  // At most 19 digits, the width of the largest int64; a 19-digit value above that limit is still
  // rejected by from_chars below. A leading dot means an empty expiry.
  if (dot == std::string_view::npos || dot == 0 || dot > 19) return TicketCheck::Malformed;
  std::int64_t expiry = 0;
  const auto digits = ticket.substr(0, dot);
  // Rejects signs up front, since from_chars would accept a leading '-'.
  for (char c : digits)
    if (c < '0' || c > '9') return TicketCheck::Malformed;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), expiry);
  if (error != std::errc() || end != digits.data() + digits.size()) return TicketCheck::Malformed;
  if (!IsValidAccountName(account)) return TicketCheck::Malformed;
  // Signature yields 32 characters, so a tail of any other length fails on size alone.
  if (!ConstantTimeEquals(ticket.substr(dot + 1), Signature(secret, account, expiry)))
    return TicketCheck::BadSignature;
  // A ticket whose expiry equals `now` still passes.
  if (expiry < now) return TicketCheck::Expired;
  return TicketCheck::Valid;
}

}  // namespace zandorel::server
