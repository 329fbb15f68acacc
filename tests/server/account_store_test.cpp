#include "server/account_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace zandorel::server {
namespace {

class AccountStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/zandorel-accounts-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    folder = dir;
    path = folder + "/accounts.sqlite";
  }
  void TearDown() override {
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
  }
  std::unique_ptr<AccountStore> Open() {
    std::string error;
    auto store = AccountStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  std::string folder, path;
};

TEST_F(AccountStoreTest, CreatesOnFirstLoginAndCountsLogins) {
  auto store = Open();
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
  const std::string tricky = "x'); DROP TABLE accounts; --";
  ASSERT_TRUE(store->Login(tricky, 5));
  EXPECT_EQ(store->Find(tricky)->account, tricky);
  EXPECT_TRUE(store->Login("ann", 1));
  EXPECT_EQ(store->List(10).size(), 2u);
}

}  // namespace
}  // namespace zandorel::server
