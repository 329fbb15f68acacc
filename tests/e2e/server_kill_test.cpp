// The real server killed with SIGKILL at random moments while scripted players and bots play, most
// kills aimed into a settlement's transaction (the server runs with slow ledger commits that it
// announces on its log). After every kill the database, opened as an auditor would, must hold
// whole settlements only, every balance must follow from the ledger, and every result a player was
// shown must be stored. ZANDOREL_KILL_RUNS sets the number of kills (10 by default;
// bench/server_kill.sh runs 100).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iostream>
#include <random>

#include "server/ledger_audit.h"
#include "server/scripted_player.h"
#include "server_process.h"

namespace zandorel::e2e {
namespace {

using server::testing::ScriptedPlayer;

constexpr std::int64_t kStartGold = 1'000'000'000;  // nobody runs out of gold over the runs
constexpr int kSlowLedgerMs = 3;

int Runs() {
  const char* n = std::getenv("ZANDOREL_KILL_RUNS");
  return n ? std::max(1, std::atoi(n)) : 10;
}

// One column of integers from a query with the account bound to ?1; nothing when the database
// is not there yet.
std::vector<std::int64_t> Column(const std::string& path, const std::string& sql, const std::string& account = "") {
  std::vector<std::int64_t> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
      if (!account.empty()) sqlite3_bind_text(s, 1, account.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(s) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// The server's log from byte `from` on.
std::string LogFrom(const std::string& folder, std::size_t from) {
  std::ifstream in(folder + "/server.log", std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ServerKill, KilledAtRandomMomentsTheStoreKeepsWholeSettlementsAndEveryResultShown) {
  TempDir dir;
  const std::string db = dir.path() + "/data/accounts.sqlite";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const char* const accounts[] = {"ann", "bob", "cat", "dan"};
  int inside = 0, aimed = 0, rounds = 0;
  std::size_t logFrom = 0;

  for (int run = 0, runs = Runs(); run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const auto known = Column(db, "SELECT COALESCE(MAX(id), 0) FROM ledger");
    const std::int64_t before = known.empty() ? 0 : known[0];
    const int roundsBefore = rounds;
    ServerProcess server(dir.path(), {"--bot-delay", "0.01", "--start-gold", std::to_string(kStartGold), "--seed", std::to_string(rng())},
                         0, {"ZANDOREL_SLOW_LEDGER_MS=" + std::to_string(kSlowLedgerMs)});
    ASSERT_GT(server.port(), 0);
    // Three players who log in together share a table; the fourth plays with two bots.
    std::vector<std::unique_ptr<ScriptedPlayer>> players;
    for (const char* account : accounts) {
      players.push_back(std::make_unique<ScriptedPlayer>(server.port(), account, kServerSecret));
      players.back()->readyAfterResult = true;
      players.back()->bidWith = account[0] == 'a' ? 10 : 0;  // someone bids at the players' table
      players.back()->Login();
    }
    std::vector<bool> readied(players.size(), false);

    // Three kills in four come a random moment after the start of one of the first settlements of
    // the run (a transaction lasts some 15 to 25 ms); the others at any moment of the first second.
    const bool atSettlement = rng() % 4 != 0;
    aimed += atSettlement;
    const std::size_t nth = 1 + rng() % 3;
    const auto delay = atSettlement ? std::chrono::microseconds(rng() % (8 * kSlowLedgerMs * 1000))
                                    : std::chrono::microseconds(20'000 + rng() % 1'000'000);
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> killAt;
    if (!atSettlement) killAt = start + delay;
    for (;;) {
      for (std::size_t i = 0; i < players.size(); ++i) {
        players[i]->React();
        if (!readied[i] && players[i]->Got<wire::from_server::SeatInfo>().size() >= 3) {
          players[i]->Ready();
          readied[i] = true;
        }
      }
      const auto now = std::chrono::steady_clock::now();
      if (!killAt && Occurrences(LogFrom(dir.path(), logFrom), "ledger: writing ") >= nth) killAt = now + delay;
      if (killAt && now >= *killAt) break;
      ASSERT_LT(now - start, 20s) << "no settlement came";
      std::this_thread::sleep_for(200us);
    }
    server.Kill();
    // What the server had sent before it died is still in the sockets.
    for (auto& p : players) p->React();

    const std::string log = LogFrom(dir.path(), logFrom);
    logFrom += log.size();
    const std::size_t committed = Occurrences(log, "ledger: committed ");
    const std::size_t lastWriting = log.rfind("ledger: writing "), lastCommitted = log.rfind("ledger: committed ");
    const bool open = lastWriting != std::string::npos && (lastCommitted == std::string::npos || lastCommitted < lastWriting);
    inside += open;

    const auto audit = server::testing::AuditLedger(db, kStartGold);
    ASSERT_TRUE(audit.faults.empty()) << ::testing::PrintToString(audit.faults);
    ASSERT_EQ(audit.journalMode, "wal");
    EXPECT_EQ(audit.escapes, 0);
    rounds = audit.rounds;
    // Every commit the server finished is stored; the one it was in, only if it got past COMMIT.
    const std::size_t gained = static_cast<std::size_t>(rounds - roundsBefore);
    EXPECT_TRUE(gained == committed || (open && gained == committed + 1))
        << gained << " rounds stored, " << committed << " commits logged" << (open ? ", one under way" : "");

    // Each player's results, as it saw them, are the first of its ledger lines of this run; at most
    // one more (committed, its result not yet sent) follows them.
    for (const auto& p : players) {
      std::vector<std::int64_t> seen;
      for (const auto& result : p->Got<wire::from_server::RoundResult>()) {
        // A round thrown in for want of a bid has an empty sheet and no settlement.
        if (std::all_of(result.rows.begin(), result.rows.end(), [](const auto& r) { return r.total == 0; })) continue;
        for (const auto& row : result.rows)
          if (row.seatMask == p->mask) seen.push_back(row.finalScore);
      }
      const std::vector<std::int64_t> stored =
          Column(db, "SELECT final FROM ledger_seats WHERE account = ?1 AND entry > " + std::to_string(before) + " ORDER BY entry",
                 p->account);
      ASSERT_GE(stored.size(), seen.size()) << p->account << ": a result was shown that is not stored";
      EXPECT_LE(stored.size(), seen.size() + 1) << p->account;
      EXPECT_TRUE(std::equal(seen.begin(), seen.end(), stored.begin())) << p->account;
    }
  }
  std::cout << "kills: " << Runs() << ", aimed at a settlement: " << aimed << ", inside a settlement's transaction: " << inside
            << ", rounds stored: " << rounds << "\n";
  ::testing::Test::RecordProperty("inside", inside);
  // The harness reaches the moment it is about.
  EXPECT_GT(inside, 0);
  EXPECT_GT(rounds, 0);
}

}  // namespace
}  // namespace zandorel::e2e
