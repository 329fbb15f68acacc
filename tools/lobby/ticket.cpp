#include "ticket.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace zandorel {

std::string IssueTicket(std::string_view secret, std::string_view account, std::int64_t expiry) {
  std::string expiryText = std::to_string(expiry);
  std::string message;
  message.reserve(account.size() + 1 + expiryText.size());
  message.append(account).append("$").append(expiryText);

  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLength = 0;
  // HMAC() takes a null key as "no key" when the length is 0; an empty secret must still be a key.
  static const unsigned char kEmpty = 0;
  const void* key = secret.empty() ? static_cast<const void*>(&kEmpty) : secret.data();
  if (!HMAC(EVP_sha256(), key, int(secret.size()), reinterpret_cast<const unsigned char*>(message.data()),
            message.size(), mac, &macLength))
    throw std::runtime_error("HMAC-SHA256 is not available");

  static const char kHex[] = "0123456789abcdef";
  std::string ticket = expiryText + ".";
  for (unsigned int i = 0; i < macLength && ticket.size() < expiryText.size() + 1 + kTicketMacDigits; ++i) {
    ticket += kHex[mac[i] >> 4];
    ticket += kHex[mac[i] & 0x0F];
  }
  return ticket;
}

}  // namespace zandorel
