// The wild-card chooser in a real turn, end to end: three real clients at one table of the real
// server, dealt known hands. The landlord raises a five, an eight and two wild nines; the play has two
// readings, so the chooser opens; the test takes "8885", and the other two clients show exactly that
// play as the server passed it on: a triple of eights with a five, the nines standing for eights.
#include <gtest/gtest.h>

#include "server/deal_file.h"
#include "table_client.h"

namespace zandorel::e2e {
namespace {

using namespace std::chrono_literals;

// Nines are wild; seat 0 bids first and holds 5♠ 8♠ 9♠ 9♥.
constexpr const char* kDeal = R"(wild 9
first 0
seat0 5S 8S 9S 9H 3S 3H 4S 4H 6S 6H 7S 7H 10S 10H JS JH QS
seat1 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC AC 2C 3D 4D 5D 6D
seat2 7D 8D 9D 10D JD QD KD AD 2D 5H 8H QH KH AH 2H KS AS
bottom 2S SJ BJ
)";
constexpr int kWildRank = 9;

int Id(const char* name) { return CardIdOf(*server::ParseCardName(name, kWildRank)); }

bool ChooserShows(TableClient& c) { return c.Command("form frmSelect").find("\"visible\":true") != std::string::npos; }

TEST(WildChooserEndToEnd, AnAmbiguousWildPlayOpensTheChooserAndTheServerPassesOnTheChosenReading) {
  ThreeClientTable table({"--seed", "3", "--turn-seconds", "60"}, kDeal);
  ASSERT_TRUE(table.Dealt()) << table.server.Log();
  TableClient* landlord = table.AtSeat(0);
  ASSERT_NE(landlord, nullptr);
  std::vector<TableClient*> others;
  for (auto& c : table.clients)
    if (c.get() != landlord) others.push_back(c.get());

  ASSERT_TRUE(Eventually([&] { return landlord->Visible("MainForm.btnJiaofen 2"); }, 10s));
  landlord->Click("MainForm.btnJiaofen 2");
  ASSERT_TRUE(Eventually([&] { return landlord->Flag("TurnOpen") == 1 && landlord->Flag("CardCount", 0) == 20; }, 10s));
  EXPECT_EQ(landlord->Flag("WildCount"), 4);

  // Two readings: the chooser opens over a disabled table, one label each.
  const std::vector<int> play = {Id("5S"), Id("8S"), Id("9S"), Id("9H")};
  ASSERT_TRUE(landlord->Raise(play));
  landlord->Click("MainForm.Operation 0");
  ASSERT_TRUE(Eventually([&] { return ChooserShows(*landlord); }, 5s));
  EXPECT_NE(landlord->Command("form MainForm").find("\"enabled\":false"), std::string::npos);
  std::vector<std::string> captions;
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(landlord->Visible("frmSelect.lbSelect " + std::to_string(i)));
    captions.push_back(landlord->Caption("frmSelect.lbSelect " + std::to_string(i)));
  }
  EXPECT_FALSE(landlord->Visible("frmSelect.lbSelect 2"));
  ASSERT_EQ(captions, (std::vector<std::string>{"\"5558\"", "\"8885\""}));

  // Cancel sends nothing and leaves the cards raised; playing again opens the same readings.
  landlord->Click("frmSelect.lbCancel");
  ASSERT_TRUE(Eventually([&] { return !ChooserShows(*landlord); }, 5s));
  EXPECT_NE(landlord->Command("form MainForm").find("\"enabled\":true"), std::string::npos);
  EXPECT_EQ(landlord->Flag("CardCount", 0), 20);
  for (TableClient* c : others) EXPECT_EQ(c->Flag("LastPattern"), 0) << "nothing was played";
  landlord->Click("MainForm.Operation 0");
  ASSERT_TRUE(Eventually([&] { return ChooserShows(*landlord); }, 5s)) << "the cards stayed raised";
  EXPECT_EQ(landlord->Caption("frmSelect.lbSelect 1"), "\"8885\"");

  // The second reading: three eights (the nines standing for eights) with a five.
  landlord->Click("frmSelect.lbSelect 1");
  ASSERT_TRUE(Eventually([&] { return landlord->Flag("CardCount", 0) == 16; }, 5s));
  EXPECT_FALSE(ChooserShows(*landlord));
  EXPECT_NE(landlord->Command("form MainForm").find("\"enabled\":true"), std::string::npos);

  // The server took the play as chosen and told the others exactly that reading.
  for (TableClient* c : others) {
    ASSERT_TRUE(Eventually([&] { return c->Flag("LastPattern") == 6; }, 10s)) << table.server.Log();
    const std::string s = c->State();
    EXPECT_EQ(Number(s, "LastCount"), 4);
    const std::vector<long long> ranks = Numbers(Field(s, "LastRanks"));
    ASSERT_GE(ranks.size(), 4u);
    EXPECT_EQ(std::vector<long long>(ranks.begin(), ranks.begin() + 4), (std::vector<long long>{8, 8, 8, 5}));
    // The two wild nines lie on the table in their frames.
    for (int f = 0; f < 2; ++f) EXPECT_TRUE(c->Visible("MainForm.imgWugokuang " + std::to_string(f)));
    EXPECT_FALSE(c->Visible("MainForm.imgWugokuang 2"));
  }
  // The turn moved on to the next seat.
  TableClient* next = table.AtSeat(2);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(Eventually([&] { return next->Flag("TurnOpen") == 1; }, 10s));
}

TEST(WildChooserEndToEnd, TheClockRunningOutClosesTheChooserAndPlaysTheLastCard) {
  ThreeClientTable table({"--seed", "3", "--turn-seconds", "3"}, kDeal);
  ASSERT_TRUE(table.Dealt()) << table.server.Log();
  TableClient* landlord = table.AtSeat(0);
  ASSERT_NE(landlord, nullptr);
  ASSERT_TRUE(Eventually([&] { return landlord->Visible("MainForm.btnJiaofen 2"); }, 10s));
  landlord->Click("MainForm.btnJiaofen 2");
  ASSERT_TRUE(Eventually([&] { return landlord->Flag("TurnOpen") == 1 && landlord->Flag("CardCount", 0) == 20; }, 10s));
  const auto opened = std::chrono::steady_clock::now();
  ASSERT_TRUE(landlord->Raise({Id("5S"), Id("8S"), Id("9S"), Id("9H")}));
  landlord->Click("MainForm.Operation 0");
  ASSERT_TRUE(Eventually([&] { return ChooserShows(*landlord); }, 3s));

  // Nobody chooses: after the turn's three seconds and one more the clock closes the chooser, gives
  // the table back and leads the card of the last own slot as a single.
  const std::vector<SlotView> hand = HeldSlots(landlord->State(), 0);
  ASSERT_EQ(hand.size(), 20u);
  const long long last = hand.back().card;
  ASSERT_TRUE(Eventually([&] { return landlord->Flag("CardCount", 0) == 19; }, 10s));
  EXPECT_GE(std::chrono::steady_clock::now() - opened, 3s);
  EXPECT_FALSE(ChooserShows(*landlord));
  EXPECT_FALSE(landlord->Visible("frmSelect.lbSelect 0")) << "unloaded whole, as cancel unloads it";
  EXPECT_NE(landlord->Command("form MainForm").find("\"enabled\":true"), std::string::npos);
  EXPECT_FALSE(landlord->Visible("MainForm.Operation 0"));
  for (auto& c : table.clients) {
    if (c.get() == landlord) continue;
    ASSERT_TRUE(Eventually([&] { return c->Flag("LastPattern") == 1; }, 10s)) << table.server.Log();
    const std::string s = c->State();
    EXPECT_EQ(Number(s, "LastCount"), 1);
    EXPECT_EQ(Numbers(Field(s, "LastRanks"))[0], (last >> 8) & 0xFF);
  }
}

}  // namespace
}  // namespace zandorel::e2e
