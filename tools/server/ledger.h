// The coin ledger: what each settlement did to the seats of a table, kept beside the accounts so that
// every balance can be traced back to the rounds that made it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zandorel::server {

// One seat's line of a ledger entry: what it won (+) or owed (-), what changed hands after the cap
// and the tax, the tax itself, and the seat's coins afterwards. Bots' seats are written too (their
// accounts begin with '~' and have no row of their own), so that an entry's coins can be summed.
struct LedgerSeat {
  int seat = 0;
  std::string account;
  std::int64_t total = 0;
  std::int64_t final = 0;
  std::int64_t tax = 0;
  std::int64_t wealth = 0;
};

// What one settlement did to the coins of the table, stored in the same transaction as the accounts
// it changed: a round ("round", every seat; the finals sum to minus the tax) or a runaway's penalty
// ("escape", the runaway's seat alone).
struct LedgerEntry {
  std::string kind;
  int table = 0;
  std::int32_t roomStake = 0;
  int baseScore = 0;
  std::int64_t multiplier = 1;
  std::vector<LedgerSeat> seats;
};

}  // namespace zandorel::server
