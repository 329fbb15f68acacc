#include "server/account_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <map>
#include <thread>

namespace zandorel::server {
namespace {

// The schema grows by steps, each run once on a database whose user_version is below its number;
// a step only adds (tables, columns, indexes), so an older server's database opens as it was and
// keeps every row.
constexpr const char* kSteps[] = {
    // 1: the accounts.
    "CREATE TABLE IF NOT EXISTS accounts ("
    " account TEXT PRIMARY KEY, nickname TEXT NOT NULL, face TEXT NOT NULL, sex INTEGER NOT NULL,"
    " region TEXT NOT NULL, points INTEGER NOT NULL, credit INTEGER NOT NULL, wealth INTEGER NOT NULL,"
    " logins INTEGER NOT NULL, disconnects INTEGER NOT NULL, wins INTEGER NOT NULL,"
    " losses INTEGER NOT NULL, tag TEXT NOT NULL, voice_a TEXT NOT NULL, voice_b TEXT NOT NULL,"
    " level INTEGER NOT NULL)",
    // 2: the ledger, an entry per settlement and a line per seat.
    "CREATE TABLE IF NOT EXISTS ledger ("
    " id INTEGER PRIMARY KEY, kind TEXT NOT NULL, at INTEGER NOT NULL, table_id INTEGER NOT NULL,"
    " stake INTEGER NOT NULL, base INTEGER NOT NULL, multiplier INTEGER NOT NULL, tax INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS ledger_seats ("
    " entry INTEGER NOT NULL REFERENCES ledger(id), seat INTEGER NOT NULL, account TEXT NOT NULL,"
    " total INTEGER NOT NULL, final INTEGER NOT NULL, tax INTEGER NOT NULL, wealth INTEGER NOT NULL,"
    " PRIMARY KEY (entry, seat));"
    "CREATE INDEX IF NOT EXISTS ledger_seats_account ON ledger_seats (account)",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kSteps));

constexpr const char* kColumns =
    "account, nickname, face, sex, region, points, credit, wealth, logins, disconnects, wins, losses, tag,"
    " voice_a, voice_b";

// One statement of the store: prepared on its first use and kept for the store's life (preparing
// cost more than running it), taken back with no values bound and reset after each use, so that it
// holds no lock between uses.
class Statement {
 public:
  Statement(sqlite3* db, std::map<std::string, sqlite3_stmt*>& kept, const std::string& sql) {
    auto it = kept.find(sql);
    if (it == kept.end()) {
      sqlite3_stmt* prepared = nullptr;
      if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return;
      }
      it = kept.emplace(sql, prepared).first;
    }
    stmt_ = it->second;
  }
  // A statement used once (the set-up's pragmas): prepared here and finalized when it goes.
  Statement(sqlite3* db, const std::string& sql) : owned_(true) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  ~Statement() {
    if (!stmt_) return;
    if (owned_) {
      sqlite3_finalize(stmt_);
      return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  void Bind(int i, const std::string& text) { sqlite3_bind_text(stmt_, i, text.c_str(), -1, SQLITE_TRANSIENT); }
  void Bind(int i, std::int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
  int Step() { return sqlite3_step(stmt_); }
  std::string Text(int i) const {
    const auto* t = sqlite3_column_text(stmt_, i);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  std::int64_t Int(int i) const { return sqlite3_column_int64(stmt_, i); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool owned_ = false;
};

std::int32_t Count(std::int64_t v) { return static_cast<std::int32_t>(v < 0 ? 0 : v > 0x7FFFFFFF ? 0x7FFFFFFF : v); }

Profile ReadRow(const Statement& s) {
  Profile p;
  p.account = s.Text(0);
  p.nickname = s.Text(1);
  p.face = s.Text(2);
  p.sex = s.Int(3) != 0 ? 1 : 0;
  p.region = s.Text(4);
  p.points = s.Int(5);
  p.credit = s.Int(6);
  p.wealth = s.Int(7);
  p.logins = Count(s.Int(8));
  p.disconnects = Count(s.Int(9));
  p.wins = Count(s.Int(10));
  p.losses = Count(s.Int(11));
  p.tag = s.Text(12);
  p.voiceA = s.Text(13);
  p.voiceB = s.Text(14);
  return p;
}

}  // namespace

std::unique_ptr<AccountStore> AccountStore::Open(const std::string& path, std::string& error, const StoreOptions& options) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open the account database";
    sqlite3_close_v2(db);  // once its last statement is finalized
    return nullptr;
  }
  sqlite3_busy_timeout(db, 1000);
  const auto fail = [&](const std::string& what) {
    error = what + ": " + sqlite3_errmsg(db);
    sqlite3_close_v2(db);  // once its last statement is finalized
    return nullptr;
  };
  // Write-ahead log: a commit is one append to the log, so a process killed at any moment leaves
  // every committed transaction and none of the one under way. At the normal sync level a commit
  // does not wait for the disk (checkpoints do): settlements are written on the game loop's thread,
  // and a full sync at each would hold every table for milliseconds. A power cut can lose the last
  // settlements, never half of one.
  {
    Statement wal(db, "PRAGMA journal_mode = WAL");
    const int step = wal.ok() ? wal.Step() : SQLITE_ERROR;
    if (step != SQLITE_ROW) return fail("cannot set the journal mode");
    const std::string mode = wal.Text(0);
    if (mode != "wal" && mode != "memory") {  // a database in memory has no log to keep
      error = "the account database cannot use a write-ahead log (journal mode " + mode + ")";
      sqlite3_close_v2(db);  // once its last statement is finalized
      return nullptr;
    }
  }
  if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot set the sync mode");
  int version = 0;
  {
    Statement v(db, "PRAGMA user_version");
    if (!v.ok() || v.Step() != SQLITE_ROW) return fail("cannot read the schema version");
    version = static_cast<int>(v.Int(0));
  }
  if (version < kSchemaVersion) {
    std::string steps = "BEGIN IMMEDIATE;";
    for (int i = version; i < kSchemaVersion; ++i) steps += std::string(kSteps[i]) + ";";
    steps += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
    char* message = nullptr;
    if (sqlite3_exec(db, steps.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      error = std::string("cannot bring the account database up to date: ") + (message ? message : "");
      sqlite3_free(message);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close_v2(db);  // once its last statement is finalized
      return nullptr;
    }
  }
  // The limit comes after the schema, so that a limit below the database's size means "no more pages".
  if (options.maxPages > 0) {
    Statement limit(db, "PRAGMA max_page_count = " + std::to_string(options.maxPages));
    if (!limit.ok() || limit.Step() != SQLITE_ROW) return fail("cannot set the page limit");
  }
  return std::unique_ptr<AccountStore>(new AccountStore(db, options));
}

AccountStore::~AccountStore() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

std::optional<Profile> AccountStore::Find(const std::string& account) const {
  Statement s(db_, statements_, std::string("SELECT ") + kColumns + " FROM accounts WHERE account = ?1");
  if (!s.ok()) return std::nullopt;
  s.Bind(1, account);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return ReadRow(s);
}

std::optional<Profile> AccountStore::Login(const std::string& account, std::int64_t startWealth) {
  {
    Statement insert(db_, statements_,
                     std::string("INSERT OR IGNORE INTO accounts (") + kColumns +
                         ", level) VALUES (?1, ?1, 'm1', 1, '', 0, 100, ?2, 0, 0, 0, 0, '', '', '', 1)");
    if (!insert.ok()) return std::nullopt;
    insert.Bind(1, account);
    insert.Bind(2, startWealth);
    if (insert.Step() != SQLITE_DONE) return std::nullopt;
  }
  {
    Statement count(db_, statements_, "UPDATE accounts SET logins = MIN(logins + 1, 2147483647) WHERE account = ?1");
    if (!count.ok()) return std::nullopt;
    count.Bind(1, account);
    if (count.Step() != SQLITE_DONE) return std::nullopt;
  }
  return Find(account);
}

bool AccountStore::Fail() {
  lastError_ = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void AccountStore::Pause() const {
  if (options_.slowLedgerMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.slowLedgerMs));
}

bool AccountStore::Commit(const std::vector<Profile>& profiles, const std::vector<LedgerEntry>& entries) {
  if (profiles.empty() && entries.empty()) return true;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail();
  const bool slow = options_.slowLedgerMs > 0 && !entries.empty();
  std::int64_t first = 0;
  if (slow) {
    Statement next(db_, statements_, "SELECT COALESCE(MAX(id), 0) + 1 FROM ledger");
    if (next.ok() && next.Step() == SQLITE_ROW) first = next.Int(0);
    std::cerr << "ledger: writing " << first << std::endl;
  }
  for (const LedgerEntry& e : entries) {
    if (!Write(e)) return Fail();
    Pause();
  }
  for (const Profile& p : profiles) {
    if (!Save(p)) return Fail();
    if (slow) Pause();
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail();
  if (slow) std::cerr << "ledger: committed " << first << std::endl;
  return true;
}

bool AccountStore::Write(const LedgerEntry& e) {
  std::int64_t tax = 0;
  for (const LedgerSeat& seat : e.seats) tax += seat.tax;
  {
    Statement s(db_, statements_,
                "INSERT INTO ledger (kind, at, table_id, stake, base, multiplier, tax)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!s.ok()) return false;
    s.Bind(1, e.kind);
    s.Bind(2, static_cast<std::int64_t>(std::time(nullptr)));
    s.Bind(3, std::int64_t{e.table});
    s.Bind(4, std::int64_t{e.roomStake});
    s.Bind(5, std::int64_t{e.baseScore});
    s.Bind(6, e.multiplier);
    s.Bind(7, tax);
    if (s.Step() != SQLITE_DONE) return false;
  }
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  for (const LedgerSeat& seat : e.seats) {
    Pause();
    Statement s(db_, statements_,
                "INSERT INTO ledger_seats (entry, seat, account, total, final, tax, wealth)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!s.ok()) return false;
    s.Bind(1, id);
    s.Bind(2, std::int64_t{seat.seat});
    s.Bind(3, seat.account);
    s.Bind(4, seat.total);
    s.Bind(5, seat.final);
    s.Bind(6, seat.tax);
    s.Bind(7, seat.wealth);
    if (s.Step() != SQLITE_DONE) return false;
  }
  return true;
}

bool AccountStore::Save(const Profile& p) {
  Statement s(db_, statements_,
              "UPDATE accounts SET points = ?2, credit = ?3, wealth = ?4, logins = ?5, disconnects = ?6,"
              " wins = ?7, losses = ?8, level = ?9 WHERE account = ?1");
  if (!s.ok()) return false;
  s.Bind(1, p.account);
  s.Bind(2, p.points);
  s.Bind(3, p.credit);
  s.Bind(4, p.wealth);
  s.Bind(5, std::int64_t{p.logins});
  s.Bind(6, std::int64_t{p.disconnects});
  s.Bind(7, std::int64_t{p.wins});
  s.Bind(8, std::int64_t{p.losses});
  s.Bind(9, std::int64_t{LevelOf(p.points)});
  return s.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

std::vector<Profile> AccountStore::List(int limit) const {
  std::vector<Profile> out;
  Statement s(db_, statements_, std::string("SELECT ") + kColumns + " FROM accounts ORDER BY wealth DESC, account LIMIT ?1");
  if (!s.ok()) return out;
  s.Bind(1, std::int64_t{limit});
  while (s.Step() == SQLITE_ROW) out.push_back(ReadRow(s));
  return out;
}

}  // namespace zandorel::server
