// Player accounts in SQLite. Every statement binds its values; no text from outside is ever part
// of the SQL.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/profile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zandorel::server {

class AccountStore {
 public:
  // Opens (and creates when needed) the database at `path`; ":memory:" keeps it in memory.
  static std::unique_ptr<AccountStore> Open(const std::string& path, std::string& error);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // The account as stored, created with `startWealth` coins on its first login; counts the login.
  std::optional<Profile> Login(const std::string& account, std::int64_t startWealth);
  std::optional<Profile> Find(const std::string& account) const;
  // Writes the counters and balances of the profile back.
  bool Save(const Profile& profile);
  // Saves every profile or none: the three players of a settlement change together.
  bool SaveAll(const std::vector<Profile>& profiles);
  // The richest accounts first.
  std::vector<Profile> List(int limit) const;

 private:
  explicit AccountStore(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  // Its statements by their text, prepared once.
  mutable std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace zandorel::server
