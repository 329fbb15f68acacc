// A whole round end to end: the real client at a bot table of the real server plays every one of
// its turns from its own buttons and cards (one turn left to its clock, one pass from the pass
// button), sees the round settled as the server's ledger records it, and its ready countdown leads
// into the next deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <thread>

#include "server/account_store.h"
#include "table_client.h"

namespace zandorel::e2e {
namespace {

using namespace std::chrono_literals;


TEST(RoundEndToEnd, AWholeRoundFromTheOwnButtonsIsSettledAsTheLedgerSays) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--seed", "2", "--bot-delay", "0.2", "--turn-seconds", "20"});
  ASSERT_GT(server.port(), 0);
  TableClient alice(server.port(), "alice");
  ASSERT_TRUE(alice.SitDownReady());
  ASSERT_TRUE(alice.Dealt());
  const double wealthBefore = double(Number(alice.State(), "Wealth", 0));

  // Bid 30 when asked: the own seat becomes landlord and leads.
  ASSERT_TRUE(Eventually([&] { return alice.Visible("MainForm.btnJiaofen 2") || alice.Flag("LandlordKnown") == 1; }, 30s));
  if (alice.Visible("MainForm.btnJiaofen 2")) alice.Click("MainForm.btnJiaofen 2");
  ASSERT_TRUE(Eventually([&] { return alice.Flag("LandlordKnown") == 1; }, 20s));
  const bool landlord = alice.Flag("IsLandlord", 0) == -1;

  bool timedOut = false, passed = false;
  int ownPlays = 0;
  const auto start = std::chrono::steady_clock::now();
  while (alice.Flag("RoundCount") < 1 && std::chrono::steady_clock::now() - start < 150s) {
    if (!alice.Running()) FAIL() << "the client ended";
    if (!TurnIsOpen(alice)) {
      std::this_thread::sleep_for(50ms);
      continue;
    }
    const long long before = alice.Flag("CardCount", 0);
    if (!timedOut && alice.Flag("LastPattern") == 0) {
      // The first lead is left to the clock: after 21 seconds it plays the last slot as a single.
      const auto asked = std::chrono::steady_clock::now();
      ASSERT_TRUE(Eventually([&] { return alice.Flag("CardCount", 0) == before - 1; }, 25s));
      EXPECT_GE(std::chrono::steady_clock::now() - asked, 19s) << "the clock waits its 21 seconds";
      timedOut = true;
      continue;
    }
    if (alice.Flag("LastPattern") != 0 && !passed) {
      alice.Click("MainForm.Operation 2");
      passed = true;
    } else {
      PlayOpenTurn(alice);
    }
    ownPlays += alice.Flag("CardCount", 0) < before;
    Eventually([&] { return alice.Flag("TurnOpen") == 0 || alice.Flag("RoundCount") >= 1; }, 5s);
  }
  ASSERT_EQ(alice.Flag("RoundCount"), 1) << server.Log();
  EXPECT_TRUE(timedOut);
  EXPECT_TRUE(passed || !landlord);
  EXPECT_GT(ownPlays, 0);

  // The sheet: the header, and each seat's final score twice, agreeing with the ledger.
  const std::vector<std::string> own = Items(alice, "Score.State 0");
  ASSERT_GE(own.size(), 6u);
  EXPECT_EQ(own[0].rfind("房间番数：", 0), 0u) << own[0];
  EXPECT_EQ(own[1], "本局底分：30");
  const std::vector<std::string> lower = Items(alice, "Score.State 4");
  ASSERT_EQ(lower.size(), 1u);
  EXPECT_EQ(own.back(), lower[0]);
  const long long points = FigureOf(lower[0]);
  const std::string s = alice.State();
  EXPECT_EQ(std::llround(std::stod(Field(s, "RoundPoints").substr(1))), points);
  EXPECT_TRUE(alice.Visible("MainForm.Number 0")) << "the ready countdown runs";

  server.Stop();
  std::string error;
  auto store = server::AccountStore::Open(dir.path() + "/data/accounts.sqlite", error);
  ASSERT_TRUE(store) << error;
  const auto ledger = store->Find("alice");
  ASSERT_TRUE(ledger);
  EXPECT_EQ(double(ledger->wealth), std::max(0.0, wealthBefore + double(points)));
  EXPECT_EQ(double(ledger->wealth), double(Number(s, "Wealth", 0)));
  EXPECT_EQ(ledger->wins, Number(s, "Wins", 0));
  EXPECT_EQ(ledger->losses, Number(s, "Losses", 0));
}

TEST(RoundEndToEnd, TheReadyCountdownLeadsIntoTheNextDeal) {
  TempDir dir;
  // Turns of one second: the round runs itself through the clocks and the bots.
  ServerProcess server(dir.path(), {"--seed", "5", "--bot-delay", "0.1", "--turn-seconds", "1"});
  ASSERT_GT(server.port(), 0);
  TableClient alice(server.port(), "alice");
  ASSERT_TRUE(alice.SitDownReady());
  ASSERT_TRUE(alice.Dealt());
  ASSERT_TRUE(Eventually([&] { return alice.Flag("RoundCount") == 1 || !alice.Running(); }, 100s)) << server.Log();
  EXPECT_TRUE(alice.Visible("MainForm.Number 0"));
  EXPECT_EQ(alice.Flag("RoundInProgress"), 0);
  EXPECT_EQ(Items(alice, "MainForm.Sysmsg 1"), std::vector<std::string>{"游戏将在15秒内开始"});
  // Nobody presses the start button: the countdown declares the own seat ready and the next round
  // is dealt.
  ASSERT_TRUE(Eventually([&] { return alice.Flag("RoundInProgress") == 1 && alice.Flag("CardCount", 0) == 17; }, 25s))
      << server.Log();
  EXPECT_EQ(alice.Flag("RoundPrepared"), 1);
  EXPECT_TRUE(alice.Running());
}

TEST(RoundEndToEnd, ThreeRealClientsPlayOneRoundAndEverySheetAgrees) {
  ThreeClientTable table;
  ASSERT_TRUE(table.Dealt());
  std::vector<std::unique_ptr<TableClient>>& clients = table.clients;
  std::vector<double> before;
  for (auto& c : clients) before.push_back(double(Number(c->State(), "Wealth", 0)));

  // The first seat asked bids 30, which ends the auction; then every open turn is played.
  const auto start = std::chrono::steady_clock::now();
  auto settled = [&] {
    for (auto& c : clients)
      if (c->Flag("RoundCount") < 1) return false;
    return true;
  };
  while (!settled() && std::chrono::steady_clock::now() - start < 100s) {
    bool acted = false;
    for (auto& c : clients) {
      ASSERT_TRUE(c->Running());
      if (c->Visible("MainForm.btnJiaofen 2")) c->Click("MainForm.btnJiaofen 2"), acted = true;
      if (TurnIsOpen(*c)) PlayOpenTurn(*c), acted = true;
    }
    if (!acted) std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(Eventually(settled, 10s)) << table.server.Log();

  // The same header and bomb lines everywhere, and each seat's final figure the same on every sheet.
  std::vector<std::string> head;
  std::map<long long, long long> finals;  // seat mask → final figure, as the first client shows it
  for (std::size_t i = 0; i < clients.size(); ++i) {
    TableClient& c = *clients[i];
    const std::string s = c.State();
    std::vector<std::string> upper = Items(c, "Score.State 0");
    ASSERT_GE(upper.size(), 3u) << "client " << i << ": " << c.Get("Score.State 0");
    const auto blank = std::find(upper.begin() + 3, upper.end(), "");
    upper.erase(blank, upper.end());
    if (i == 0) head = upper;
    EXPECT_EQ(upper, head) << "client " << i;
    for (int r = 0; r < 3; ++r) {
      const std::vector<std::string> lower = Items(c, "Score.State " + std::to_string(r + 4));
      ASSERT_EQ(lower.size(), 1u);
      const long long mask = Number(s, "SeatMask", r);
      if (i == 0) finals[mask] = FigureOf(lower[0]);
      EXPECT_EQ(finals[mask], FigureOf(lower[0])) << "client " << i << " seat " << mask;
    }
  }
  // Each client's own final, read while the links stand: a client whose link ends between rounds
  // gives the table up and empties its boards.
  const char* accounts[] = {"alice", "bob", "carol"};
  std::vector<long long> own;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    const std::vector<std::string> lower = Items(*clients[i], "Score.State 4");
    ASSERT_EQ(lower.size(), 1u) << accounts[i];
    own.push_back(FigureOf(lower[0]));
  }
  table.server.Stop();
  std::string error;
  auto store = server::AccountStore::Open(table.dir.path() + "/data/accounts.sqlite", error);
  ASSERT_TRUE(store) << error;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    const auto ledger = store->Find(accounts[i]);
    ASSERT_TRUE(ledger);
    EXPECT_EQ(double(ledger->wealth), std::max(0.0, before[i] + double(own[i]))) << accounts[i];
  }
}

}  // namespace
}  // namespace zandorel::e2e
