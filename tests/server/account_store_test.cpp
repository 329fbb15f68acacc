/*
 * Runs the account store against a fresh SQLite file in a temporary folder for each test. It
 * covers logins that create and count accounts, batch saves and commits that land whole or not at
 * all, and account text kept out of the SQL. It also covers upgrading an older schema and a file
 * that runs out of pages. Several tests open the store inside a nested block, so that store is
 * gone before a second store or the ledger audit reads the same file. The Sql helper writes the
 * file on a side connection, either to set its page size or to damage the ledger the way a
 * half-written settlement would.
 */
#include "server/account_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include "ledger_audit.h"

namespace zandorel::server {
namespace {

class AccountStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so dir holds the real folder name afterwards; a null
    // result ends the test before path is set.
    char dir[] = "/tmp/zandorel-accounts-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    folder = dir;
    path = folder + "/accounts.sqlite";
  }
  void TearDown() override {
    // In WAL mode SQLite keeps -wal and -shm files beside the database; all three are removed so
    // rmdir finds the folder empty, and unlinking a file that is not there simply fails.
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
    ::rmdir(folder.c_str());
  }
  std::unique_ptr<AccountStore> Open(const StoreOptions& options = {}) {
    std::string error;
    auto store = AccountStore::Open(path, error, options);
    // EXPECT rather than ASSERT because the helper returns a value; a failed open yields null,
    // which the callers dereference.
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Runs SQL on a connection of the test's own.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }
  std::string folder, path;
};

TEST_F(AccountStoreTest, CreatesOnFirstLoginAndCountsLogins) {
  auto store = Open();
  // The second argument is the starting wealth, used only when the account is created, as the
  // second login with 99 shows.
  const auto first = store->Login("ann", 10000);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->wealth, 10000);
  EXPECT_EQ(first->logins, 1);
  EXPECT_EQ(first->nickname, "ann");
  EXPECT_EQ(first->face, "m1");
  const auto second = store->Login("ann", 99);
  EXPECT_EQ(second->wealth, 10000) << "starting gold only once";
  EXPECT_EQ(second->logins, 2);
  EXPECT_FALSE(store->Find("bob"));
}

TEST_F(AccountStoreTest, ASettlementSurvivesReopeningAndIsAllOrNothing) {
  {
    auto store = Open();
    Profile ann = *store->Login("ann", 10000);
    Profile bob = *store->Login("bob", 10000);
    ann.wealth = 10776;
    ann.points = 776;
    ann.wins = 1;
    bob.wealth = 9600;
    bob.losses = 1;
    ASSERT_TRUE(store->SaveAll({ann, bob}));
    // A profile the store does not know spoils the whole batch.
    Profile ghost = ann;
    ghost.account = "ghost";
    // Setting ann to 1 makes any partial write of the refused batch visible as a wealth of 1 after
    // reopening.
    ann.wealth = 1;
    EXPECT_FALSE(store->SaveAll({ann, ghost}));
  }
  auto store = Open();
  EXPECT_EQ(store->Find("ann")->wealth, 10776);
  EXPECT_EQ(store->Find("ann")->points, 776);
  EXPECT_EQ(store->Find("ann")->wins, 1);
  EXPECT_EQ(store->Find("bob")->wealth, 9600);
  EXPECT_EQ(store->Find("bob")->losses, 1);
  const auto list = store->List(10);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].account, "ann");
}

TEST_F(AccountStoreTest, AccountTextIsNeverPartOfTheSql) {
  auto store = Open();
  // If this text were spliced into the SQL, the quote would close the string and the DROP would
  // run; the later count of two listed accounts would then fail.
  const std::string tricky = "x'); DROP TABLE accounts; --";
  ASSERT_TRUE(store->Login(tricky, 5));
  EXPECT_EQ(store->Find(tricky)->account, tricky);
  EXPECT_TRUE(store->Login("ann", 1));
  EXPECT_EQ(store->List(10).size(), 2u);
}

// A round won by the landlord ann (seat 0) from bob (seat 1) and a bot: 2 × 300 paid, 3% tax.
LedgerEntry AnnWins(Profile& ann, Profile& bob) {
  // Worked numbers: ann takes 2 × 300 = 600 less 3% tax of 18, so 582. The row totals are 600 −
  // 300 − 300 = 0, and the finals are 582 − 300 − 300 = −18, the tax.
  ann.wealth += 582;
  ann.points += 582;
  ++ann.wins;
  bob.wealth -= 300;
  bob.points = 1;
  ++bob.losses;
  return {"round", 7, 100, 30, 1, {{0, "ann", 600, 582, 18, ann.wealth}, {1, "bob", -300, -300, 0, bob.wealth},
                                   {2, "~bot3", -300, -300, 0, 999'700}}};
}

TEST_F(AccountStoreTest, ASettlementAndItsLedgerEntryCommitTogetherOrNotAtAll) {
  {
    auto store = Open();
    Profile ann = *store->Login("ann", 10000);
    Profile bob = *store->Login("bob", 10000);
    const LedgerEntry won = AnnWins(ann, bob);
    ASSERT_TRUE(store->Commit({ann, bob}, {won}));
    // A profile the store does not know spoils the accounts and the entry alike.
    Profile ghost = bob;
    ghost.account = "ghost";
    Profile richer = ann;
    // AnnWins works on copies here, so the refused commit has to leave both the accounts and the
    // ledger as they were; the audit's single round confirms that.
    const LedgerEntry again = AnnWins(richer, ghost);
    EXPECT_FALSE(store->Commit({richer, ghost}, {again}));
  }
  // The audit gets the starting wealth so it can check each balance against that start plus the
  // ledger's lines.
  const auto audit = testing::AuditLedger(path, 10000);
  EXPECT_TRUE(audit.faults.empty()) << ::testing::PrintToString(audit.faults);
  EXPECT_EQ(audit.journalMode, "wal");
  EXPECT_EQ(audit.rounds, 1);
  // 10000 + 582 for ann and 10000 − 300 for bob, from the one committed round.
  EXPECT_EQ(audit.wealth.at("ann"), 10582);
  EXPECT_EQ(audit.wealth.at("bob"), 9700);
}

TEST_F(AccountStoreTest, TheAuditFindsAHalfWrittenSettlement) {
  {
    auto store = Open();
    Profile ann = *store->Login("ann", 10000);
    Profile bob = *store->Login("bob", 10000);
    ASSERT_TRUE(store->Commit({ann, bob}, {AnnWins(ann, bob)}));
  }
  // What a store without one transaction per settlement could leave: one seat's line gone, and the
  // balance of its player not written.
  Sql("DELETE FROM ledger_seats WHERE seat = 2; UPDATE accounts SET wealth = 10000, losses = 0 WHERE account = 'bob'");
  const auto audit = testing::AuditLedger(path, 10000);
  // The faults are compared as an exact list, so their order matters too.
  EXPECT_EQ(audit.faults, (std::vector<std::string>{"round 1 has 2 seats", "round 1: finals sum to 282, tax 18",
                                                    "bob: balance 10000, start 10000 plus ledger -300",
                                                    "bob: balance 10000, latest ledger line 9700",
                                                    "bob: wins/losses 0/0, ledger 0/1"}));
}

TEST_F(AccountStoreTest, AnOlderDatabaseGainsTheLedgerAndKeepsItsAccounts) {
  // The accounts table as the first servers made it, without a schema version.
  Sql("CREATE TABLE accounts (account TEXT PRIMARY KEY, nickname TEXT NOT NULL, face TEXT NOT NULL,"
      " sex INTEGER NOT NULL, region TEXT NOT NULL, points INTEGER NOT NULL, credit INTEGER NOT NULL,"
      " wealth INTEGER NOT NULL, logins INTEGER NOT NULL, disconnects INTEGER NOT NULL, wins INTEGER NOT NULL,"
      " losses INTEGER NOT NULL, tag TEXT NOT NULL, voice_a TEXT NOT NULL, voice_b TEXT NOT NULL, level INTEGER NOT NULL);"
      "INSERT INTO accounts VALUES ('old', 'Old', 'w2', 0, 'x', 1500, 100, 4321, 9, 1, 3, 2, 't', '', '', 2)");
  for (int pass = 0; pass < 2; ++pass) {  // the second opening finds the schema up to date
    auto store = Open();
    ASSERT_TRUE(store);
    const auto old = store->Find("old");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->wealth, 4321);
    EXPECT_EQ(old->wins, 3);
    EXPECT_EQ(old->nickname, "Old");
    Profile ann = *store->Login("ann", 10000);
    Profile bob = *store->Login("bob", 10000);
    // Each pass commits one round, which is why the ledger counts 2 rows below.
    EXPECT_TRUE(store->Commit({ann, bob}, {AnnWins(ann, bob)}));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT (SELECT user_version FROM pragma_user_version), COUNT(*) FROM ledger", -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // A user_version of 2 shows the upgrade recorded its schema version, which the old table lacked.
  EXPECT_EQ(sqlite3_column_int(s, 0), 2);
  EXPECT_EQ(sqlite3_column_int(s, 1), 2);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST_F(AccountStoreTest, AStoreOutOfRoomRollsBackTheWholeSettlementAndKeepsWhatWasCommitted) {
  // Small pages, and no page beyond those the database has: the ledger soon runs out of room.
  Sql("PRAGMA page_size = 512; VACUUM");
  int committed = 0;
  {
    auto store = Open({.maxPages = 1});
    Profile ann = *store->Login("ann", 10000);
    Profile bob = *store->Login("bob", 10000);
    for (int i = 0; i < 100; ++i) {
      // Working on copies means a refused Commit leaves ann and bob at the last committed state;
      // they are updated only after a success.
      Profile a = ann, b = bob;
      const LedgerEntry won = AnnWins(a, b);
      if (!store->Commit({a, b}, {won})) break;
      ann = a, bob = b;
      ++committed;
    }
    ASSERT_LT(committed, 100) << "the page limit never bit";
    EXPECT_NE(store->LastError().find("full"), std::string::npos) << store->LastError();
    // For example, after 3 commits ann holds 10000 + 3 × 582 = 11746.
    EXPECT_EQ(store->Find("ann")->wealth, 10000 + 582 * committed) << "the failed settlement left nothing behind";
    EXPECT_EQ(store->Find("bob")->losses, committed);
  }
  auto audit = testing::AuditLedger(path, 10000);
  EXPECT_TRUE(audit.faults.empty()) << ::testing::PrintToString(audit.faults);
  EXPECT_EQ(audit.rounds, committed);
  // Reopened without the limit, the store takes the next settlement.
  auto store = Open();
  // The balances come from the reopened store, so this settlement builds on what was stored.
  Profile ann = *store->Find("ann"), bob = *store->Find("bob");
  EXPECT_TRUE(store->Commit({ann, bob}, {AnnWins(ann, bob)}));
}

}  // namespace
}  // namespace zandorel::server
