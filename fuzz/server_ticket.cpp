// Login tickets as the server checks them: any account and any ticket text, at a fixed time, under
// the harness's secret. A ticket the server makes for an account it accepts must check as valid.
#include <string_view>

#include "server_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel;
  using namespace zandorel::fuzz;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // The account is everything up to the first NUL, the ticket the rest.
  const std::size_t cut = all.find('\0');
  const std::string_view account = all.substr(0, cut);
  const std::string_view ticket = cut == std::string_view::npos ? std::string_view{} : all.substr(cut + 1);
  const std::int64_t now = 1'800'000'000;
  const server::TicketCheck check = server::CheckTicket(kFuzzSecret, account, ticket, now);
  if (check == server::TicketCheck::Valid && !server::IsValidAccountName(account)) __builtin_trap();
  if (server::IsValidAccountName(account)) {
    const std::string made = server::MakeTicket(kFuzzSecret, account, now + 60);
    if (server::CheckTicket(kFuzzSecret, account, made, now) != server::TicketCheck::Valid) __builtin_trap();
  }
  return 0;
}
