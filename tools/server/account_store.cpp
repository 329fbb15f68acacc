#include "server/account_store.h"

#include <sqlite3.h>

#include <map>

namespace zandorel::server {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " account TEXT PRIMARY KEY, nickname TEXT NOT NULL, face TEXT NOT NULL, sex INTEGER NOT NULL,"
    " region TEXT NOT NULL, points INTEGER NOT NULL, credit INTEGER NOT NULL, wealth INTEGER NOT NULL,"
    " logins INTEGER NOT NULL, disconnects INTEGER NOT NULL, wins INTEGER NOT NULL,"
    " losses INTEGER NOT NULL, tag TEXT NOT NULL, voice_a TEXT NOT NULL, voice_b TEXT NOT NULL,"
    " level INTEGER NOT NULL)";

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
  ~Statement() {
    if (!stmt_) return;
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

std::unique_ptr<AccountStore> AccountStore::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open the account database";
    sqlite3_close(db);
    return nullptr;
  }
  char* message = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "cannot create the account table";
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 1000);
  return std::unique_ptr<AccountStore>(new AccountStore(db));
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

bool AccountStore::SaveAll(const std::vector<Profile>& profiles) {
  if (profiles.empty()) return true;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  for (const Profile& p : profiles) ok = ok && Save(p);
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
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
