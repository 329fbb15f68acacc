// Reads an account database as an auditor would, on a connection of its own, and lists every way in
// which its balances and its ledger disagree. Used after the server has been killed, has run out of
// room, or has simply played.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zandorel::server::testing {

struct LedgerAudit {
  std::vector<std::string> faults;  // empty when every balance and every entry adds up
  int rounds = 0;                   // settled rounds in the ledger
  int escapes = 0;                  // runaways' penalties in the ledger
  std::map<std::string, std::int64_t> wealth;  // the players' stored balances
  std::string journalMode;
};

// Every account (bots aren't stored) was created with `startGold`; then
// - each round entry has exactly the seats 0, 1 and 2, and its finals sum to minus its tax, which is
//   the sum of the seats' taxes; an escape entry has one seat and no tax;
// - each account's balance is its starting gold plus the finals of its ledger lines, and equals the
//   balance its latest line recorded; its wins and losses are its lines with a positive and a
//   negative total;
// - no ledger line belongs to no entry, and the database passes SQLite's own integrity check.
inline LedgerAudit AuditLedger(const std::string& path, std::int64_t startGold) {
  LedgerAudit audit;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    audit.faults.push_back("cannot open " + path);
    sqlite3_close(db);
    return audit;
  }
  // Each row of the query as text, columns joined by '|'.
  const auto rows = [&](const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      audit.faults.push_back("query failed: " + sql + ": " + sqlite3_errmsg(db));
      return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const auto* t = sqlite3_column_text(s, i);
        row.push_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    return out;
  };
  const auto one = [&](const std::string& sql) {
    const auto r = rows(sql);
    return r.empty() || r[0].empty() ? std::string() : r[0][0];
  };
  const std::string integrity = one("PRAGMA integrity_check");
  if (integrity != "ok") audit.faults.push_back("integrity check: " + integrity);
  audit.journalMode = one("PRAGMA journal_mode");

  for (const auto& e : rows("SELECT l.id, l.kind, l.tax, COUNT(s.seat), COALESCE(SUM(s.final), 0), COALESCE(SUM(s.tax), 0),"
                            " COALESCE(MIN(s.seat), -1), COALESCE(MAX(s.seat), -1)"
                            " FROM ledger l LEFT JOIN ledger_seats s ON s.entry = l.id GROUP BY l.id ORDER BY l.id")) {
    const std::string& id = e[0];
    const std::int64_t tax = std::stoll(e[2]), seats = std::stoll(e[3]), finals = std::stoll(e[4]),
                       seatTax = std::stoll(e[5]);
    if (e[1] == "round") {
      ++audit.rounds;
      if (seats != 3 || e[6] != "0" || e[7] != "2") audit.faults.push_back("round " + id + " has " + e[3] + " seats");
      if (finals != -tax) audit.faults.push_back("round " + id + ": finals sum to " + e[4] + ", tax " + e[2]);
      if (seatTax != tax) audit.faults.push_back("round " + id + ": seats' tax " + e[5] + ", entry's " + e[2]);
    } else if (e[1] == "escape") {
      ++audit.escapes;
      if (seats != 1 || tax != 0) audit.faults.push_back("escape " + id + " has " + e[3] + " seats, tax " + e[2]);
    } else {
      audit.faults.push_back("entry " + id + " of kind " + e[1]);
    }
  }
  const std::string orphans = one("SELECT COUNT(*) FROM ledger_seats WHERE entry NOT IN (SELECT id FROM ledger)");
  if (orphans != "0") audit.faults.push_back(orphans + " ledger lines without an entry");

  for (const auto& a : rows("SELECT a.account, a.wealth, a.wins, a.losses,"
                            " (SELECT COALESCE(SUM(final), 0) FROM ledger_seats WHERE account = a.account),"
                            " (SELECT COUNT(*) FROM ledger_seats WHERE account = a.account AND total > 0),"
                            " (SELECT COUNT(*) FROM ledger_seats WHERE account = a.account AND total < 0),"
                            " (SELECT wealth FROM ledger_seats WHERE account = a.account ORDER BY entry DESC LIMIT 1)"
                            " FROM accounts a ORDER BY a.account")) {
    const std::string& who = a[0];
    const std::int64_t wealth = std::stoll(a[1]);
    audit.wealth[who] = wealth;
    if (wealth != startGold + std::stoll(a[4]))
      audit.faults.push_back(who + ": balance " + a[1] + ", start " + std::to_string(startGold) + " plus ledger " + a[4]);
    if (!a[7].empty() && a[7] != a[1]) audit.faults.push_back(who + ": balance " + a[1] + ", latest ledger line " + a[7]);
    if (a[2] != a[5] || a[3] != a[6])
      audit.faults.push_back(who + ": wins/losses " + a[2] + "/" + a[3] + ", ledger " + a[5] + "/" + a[6]);
  }
  sqlite3_close(db);
  return audit;
}

}  // namespace zandorel::server::testing
