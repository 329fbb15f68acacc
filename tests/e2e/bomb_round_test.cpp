// A round with a bomb and the rocket, end to end: the real client at a bot table of the real server,
// dealt a known hand through a deal file, plays the four twos and then both jokers from its own cards
// and play button; the multiplier doubles each time on the table, the score sheet lists both, and the
// server settles the round at that multiplier in its ledger.
#include <gtest/gtest.h>

#include "server/account_store.h"
#include "server/deal_file.h"
#include "server/settlement.h"
#include "table_client.h"

namespace zandorel::e2e {
namespace {

using namespace std::chrono_literals;

// Seat 0 (the only player, first to bid) holds the four twos, both jokers and the spades 3..A but the
// king; the bottom brings the king of spades and two threes. The bots hold triples and no bomb, so
// nothing they have beats a bomb, the rocket or a run of twelve.
constexpr const char* kDeal = R"(wild none
first 0
seat0 2S 2H 2C 2D SJ BJ 3S 4S 5S 6S 7S 8S 9S 10S JS QS AS
seat1 3D 4H 4C 4D 5H 5C 5D 6H 6C 6D 7H 7C 7D 8H 8C 8D 9H
seat2 9C 9D 10H 10C 10D JH JC JD QH QC QD KH KC KD AH AC AD
bottom 3H 3C KS
)";

std::vector<int> Ids(std::initializer_list<const char*> names) {
  std::vector<int> ids;
  for (const char* name : names) ids.push_back(CardIdOf(*server::ParseCardName(name, 0)));
  return ids;
}

// Raises the cards, presses the play button and waits until they have left the hand.
bool Play(TableClient& c, const std::vector<int>& ids) {
  const long long before = c.Flag("CardCount", 0);
  if (!c.Raise(ids)) {
    ADD_FAILURE() << "cannot raise the cards; the own hand: " << Field(c.State(), "HandSlots", 0);
    return false;
  }
  c.Click("MainForm.Operation 0");
  const bool ok = Eventually([&] { return c.Flag("CardCount", 0) == before - (long long)ids.size(); }, 10s);
  if (!ok) ADD_FAILURE() << "the play stayed in the hand; the illegal-play notice: " << c.Command("form ChuPai");
  return ok;
}

// The own turn is open again: both bots have answered (with a pass, having nothing better).
bool OwnTurnAgain(TableClient& c) {
  return Eventually([&] { return c.Flag("TurnOpen") == 1 && c.Visible("MainForm.Operation 0") && c.Flag("LastPattern") == 0; },
                    15s);
}

TEST(BombRoundEndToEnd, ABombAndTheRocketFromTheOwnCardsDoubleTheMultiplierAndTheStake) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--seed", "1", "--bot-delay", "0.2", "--turn-seconds", "20", "--deal-file",
                                    WriteFile(dir.path(), "deals.txt", kDeal)});
  ASSERT_GT(server.port(), 0) << server.Log();
  TableClient alice(server.port(), "alice");
  ASSERT_TRUE(alice.SitDownReady());
  ASSERT_TRUE(alice.Dealt());

  // Alice is asked first and bids 30: she is the landlord and leads with the bottom cards in hand.
  ASSERT_TRUE(Eventually([&] { return alice.Visible("MainForm.btnJiaofen 2"); }, 10s));
  alice.Click("MainForm.btnJiaofen 2");
  ASSERT_TRUE(Eventually([&] { return alice.Flag("CardCount", 0) == 20; }, 10s));
  ASSERT_TRUE(OwnTurnAgain(alice));
  EXPECT_EQ(alice.Flag("Multiplier"), 1);
  EXPECT_EQ(alice.Caption("MainForm.lblBeishu"), "\"1\"");

  // The bomb of twos: in a round without wild cards it doubles the multiplier.
  ASSERT_TRUE(Play(alice, Ids({"2S", "2H", "2C", "2D"})));
  EXPECT_TRUE(Eventually([&] { return alice.Flag("Multiplier") == 2; }, 10s)) << "as the server's echo shows the play";
  EXPECT_EQ(alice.Caption("MainForm.lblBeishu"), "\"2\"");
  ASSERT_TRUE(OwnTurnAgain(alice)) << server.Log();

  // The rocket doubles it again.
  ASSERT_TRUE(Play(alice, Ids({"SJ", "BJ"})));
  EXPECT_TRUE(Eventually([&] { return alice.Flag("Multiplier") == 4; }, 10s));
  EXPECT_EQ(alice.Caption("MainForm.lblBeishu"), "\"4\"");
  ASSERT_TRUE(OwnTurnAgain(alice));

  // A run of twelve spades leaves nothing to beat it; the pair of threes goes out.
  ASSERT_TRUE(Play(alice, Ids({"3S", "4S", "5S", "6S", "7S", "8S", "9S", "10S", "JS", "QS", "KS", "AS"})));
  EXPECT_EQ(alice.Flag("Multiplier"), 4) << "a run leaves the multiplier alone";
  ASSERT_TRUE(OwnTurnAgain(alice));
  ASSERT_TRUE(Play(alice, Ids({"3H", "3C"})));
  ASSERT_TRUE(Eventually([&] { return alice.Flag("RoundCount") == 1; }, 10s)) << server.Log();

  // The sheet lists the bomb and the rocket at ×2 each, and the landlord's spring: the farmers never
  // played a card. The server's totals are the stake 100 × base 30 / 10 × multiplier 4 × 2 for the
  // spring per farmer, twice that for the landlord; the landlord's winning pays 3% tax.
  const std::vector<std::string> head = {"房间番数：100金币", "本局底分：30", "", "  2炸弹：  ×2", "   火箭：  ×2",
                                         "地主打的： ×2", ""};
  const auto sheet = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  EXPECT_EQ(alice.Items("Score.State 0"), sheet({"   总分：4800金币", "", "   扣税：3%", " 最终分：4656金币"}));
  for (int s : {1, 2}) {
    EXPECT_EQ(alice.Items("Score.State " + std::to_string(s)), sheet({"   总分：-2400金币", "", " 最终分：-2400金币"}));
    EXPECT_EQ(alice.Items("Score.State " + std::to_string(s + 4)), std::vector<std::string>{" 最终分：-2400金币"});
  }
  EXPECT_EQ(alice.Items("Score.State 4"), std::vector<std::string>{" 最终分：4656金币"});
  const std::string s = alice.State();
  const long long multiplier = Number(s, "Multiplier");
  EXPECT_EQ(multiplier, 4);
  EXPECT_EQ(FigureOf(alice.Items("Score.State 0")[7]), 2 * 100 * 30 / 10 * multiplier * 2);
  EXPECT_EQ(Number(s, "Wealth", 0), 10000 + 4656);

  // The ledger holds the same settlement.
  server.Stop();
  std::string error;
  auto store = server::AccountStore::Open(dir.path() + "/data/accounts.sqlite", error);
  ASSERT_TRUE(store) << error;
  const auto ledger = store->Find("alice");
  ASSERT_TRUE(ledger);
  EXPECT_EQ(ledger->wealth, 10000 + 4800 - server::TaxOn(4800));
  EXPECT_EQ(ledger->wealth, 14656);
  EXPECT_EQ(ledger->points, 4656);
  EXPECT_EQ(ledger->wins, 1);
  EXPECT_EQ(ledger->losses, 0);
}

TEST(DealFileEndToEnd, ADealThatIsNotWholeStopsTheServerBeforeItListens) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--deal-file", WriteFile(dir.path(), "deals.txt", "wild none\nseat0 2S\n")});
  EXPECT_EQ(server.port(), 0);
  EXPECT_NE(server.Log().find("deals.txt: deal starting at line 1: seat0 has 1 cards, not 17"), std::string::npos)
      << server.Log();
}

}  // namespace
}  // namespace zandorel::e2e
