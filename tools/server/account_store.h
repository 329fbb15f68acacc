// Player accounts in SQLite. Every statement binds its values; no text from outside is ever part
// of the SQL.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/ledger.h"
#include "server/profile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zandorel::server {

struct StoreOptions {
  // SQLite's page limit for the database (PRAGMA max_page_count), set once the schema is in place; a
  // limit below the database's size keeps it at that size. 0 leaves SQLite's own. Tests use a small
  // one to run the store out of room as a full disk would.
  std::int64_t maxPages = 0;
  // Fault tests only: every statement of a commit that writes a ledger entry is followed by this many
  // milliseconds of sleep, and the start and end of such a transaction are written to standard error
  // ("ledger: writing N", "ledger: committed N"), so that a kill lands inside one often and the
  // harness can tell where it landed. 0 (the default) for neither.
  int slowLedgerMs = 0;
};

class AccountStore {
 public:
  // Opens (and creates when needed) the database at `path`; ":memory:" keeps it in memory. A file
  // is put in write-ahead-log mode with full syncs at each commit, and an older database gains the
  // tables it lacks.
  static std::unique_ptr<AccountStore> Open(const std::string& path, std::string& error, const StoreOptions& options = {});
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // The account as stored, created with `startWealth` coins on its first login; counts the login.
  std::optional<Profile> Login(const std::string& account, std::int64_t startWealth);
  std::optional<Profile> Find(const std::string& account) const;
  // Writes the counters and balances of the profile back.
  bool Save(const Profile& profile);
  // Saves every profile or none: the three players of a settlement change together.
  bool SaveAll(const std::vector<Profile>& profiles) { return Commit(profiles, {}); }
  // Saves the profiles and writes the ledger entries in one transaction: all of it or nothing.
  bool Commit(const std::vector<Profile>& profiles, const std::vector<LedgerEntry>& entries);
  // SQLite's message for the last write that failed.
  const std::string& LastError() const { return lastError_; }
  // The richest accounts first.
  std::vector<Profile> List(int limit) const;

 private:
  AccountStore(sqlite3* db, const StoreOptions& options) : db_(db), options_(options) {}
  bool Write(const LedgerEntry& entry);
  bool Fail();
  void Pause() const;
  sqlite3* db_;
  StoreOptions options_;
  std::string lastError_;
  // Its statements by their text, prepared once.
  mutable std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace zandorel::server
