// The first half of a round end to end: the real client at a table of the real server, dealt and
// taken through the auction by its own buttons and its own clock; three real clients at one table
// seeing one auction; a table where nobody bids dealt again.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "server_process.h"
#include "table_client.h"
#include "rules/card_code.h"
#include "server/loopback_client.h"
#include "session/table_state.h"
#include "wire/from_client.h"

namespace zandorel::e2e {
namespace {

// Bid and pass bubbles of the side seats (10, 20, no bid), and the landlord's.
bool IsBidBubble(long long picture) { return (picture >= 233 && picture <= 238) || picture == 225 || picture == 229; }

// Follows one client's auction until the landlord is known; `onAsked` runs once when its bid buttons
// come up. Returns the bubbles seen on the side seats.
std::set<long long> FollowAuction(TableClient& c, const std::function<void()>& onAsked, bool& asked,
                                  std::chrono::seconds limit = 60s) {
  std::set<long long> bubbles;
  asked = false;
  Eventually(
      [&] {
        for (int s = 1; s <= 2; ++s)
          if (c.Visible("MainForm.Speak " + std::to_string(s))) bubbles.insert(c.Picture("MainForm.Speak " + std::to_string(s)));
        if (!asked && c.Visible("MainForm.btnJiaofen 3")) {
          asked = true;
          onAsked();
        }
        return c.Flag("LandlordKnown") == 1 || !c.Running();
      },
      limit);
  return bubbles;
}

// The picture ids of the card faces, as the client's tables hold them at its scale.
std::vector<long long> CardPictures(const std::string& state) {
  std::vector<long long> ids;
  std::string list = Field(state, "CardPictureIds");
  for (std::size_t at = 1; at < list.size();) {
    std::size_t end = list.find_first_of(",]", at);
    ids.push_back(std::stoll(list.substr(at, end - at)));
    at = end + 1;
  }
  return ids;
}

// What the table shows once the landlord is known, the same for every client.
void ExpectLandlordShown(TableClient& c, int baseScore) {
  const std::string s = c.State();
  const std::vector<long long> faces = CardPictures(s);
  ASSERT_EQ(faces.size(), 64u);
  EXPECT_EQ(Number(s, "BaseScore"), baseScore);
  EXPECT_EQ(Number(s, "Multiplier"), 1);
  EXPECT_EQ(c.Caption("MainForm.lblDifen"), "\"" + std::to_string(baseScore) + "\"");
  EXPECT_EQ(c.Caption("MainForm.lblBeishu"), "\"1\"");
  EXPECT_TRUE(c.Visible("MainForm.lblDifen"));
  EXPECT_TRUE(c.Visible("MainForm.imgDizhu"));
  for (int i = 0; i < 3; ++i) {
    const long long picture = c.Picture("MainForm.imgDipai " + std::to_string(i));
    EXPECT_TRUE(picture > 0 && std::count(faces.begin(), faces.end(), picture) == 1)
        << "bottom card " << i << " turned face up: " << picture;
  }
  // The wild rank: four wild cards of the deal's wild rank, shown under their caption.
  const int wildRank = RankOf(CardCode(Number(s, "WildCard")));
  EXPECT_GE(wildRank, 3);
  EXPECT_LE(wildRank, 15);
  EXPECT_EQ(Number(s, "WildCount"), 4);
  EXPECT_TRUE(c.Visible("MainForm.Wugo"));
  std::set<long long> shown, wild;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(c.Visible("MainForm.imgWugo " + std::to_string(i)));
    shown.insert(c.Picture("MainForm.imgWugo " + std::to_string(i)));
    wild.insert(faces[std::size_t(wildRank + 16 * i)]);
  }
  EXPECT_EQ(shown, wild) << "the four cards of the wild rank";
}

// A seed whose first deal has a bot bid 20 before the own seat is asked.
constexpr const char* kSeed = "2";

// Alice at a table of the real server with two bots.
struct BotTable {
  TempDir dir;
  ServerProcess server{dir.path(), {"--seed", kSeed, "--bot-delay", "0.3", "--turn-seconds", "20"}};
  TableClient alice{server.port(), "alice"};
  // Ready, and dealt the first hand.
  bool Dealt() { return server.port() > 0 && alice.SitDownReady() && alice.Dealt(); }
};

TEST(AuctionEndToEnd, TheRealClientIsDealtSeesTheBotsAndBidsFromItsButtons) {
  BotTable table;
  ASSERT_TRUE(table.Dealt());
  TableClient& alice = table.alice;
  for (int i = 0; i < 17; ++i) EXPECT_TRUE(alice.Visible("MainForm.cardImage0 " + std::to_string(i))) << i;
  EXPECT_FALSE(alice.Visible("MainForm.cardImage0 17"));
  EXPECT_TRUE(alice.Visible("MainForm.shanImage 0"));
  EXPECT_TRUE(alice.Visible("MainForm.shanImage 1"));
  EXPECT_EQ(alice.Picture("MainForm.shanImage 0"), 276) << "a new account's 10000 gold takes the second style";

  std::vector<int> offered;
  bool asked = false;
  const std::set<long long> bubbles = FollowAuction(
      alice,
      [&] {
        offered = alice.BidButtons();
        alice.Click("MainForm.btnJiaofen 2");
      },
      asked);
  ASSERT_TRUE(asked) << "seed " << kSeed << " must let the own seat bid";
  EXPECT_EQ(offered, (std::vector<int>{2, 3})) << "after a bot's 20 only 30 and no bid are offered";
  EXPECT_TRUE(std::any_of(bubbles.begin(), bubbles.end(), IsBidBubble)) << "a bot's bid was shown";
  EXPECT_TRUE(alice.BidButtons().empty());

  ASSERT_EQ(alice.Flag("LandlordKnown"), 1);
  EXPECT_EQ(alice.Flag("IsLandlord", 0), -1) << "30 ends the auction with the own seat as landlord";
  EXPECT_EQ(alice.Flag("CardCount", 0), 20);
  for (int i = 17; i < 20; ++i) EXPECT_TRUE(alice.Visible("MainForm.cardImage0 " + std::to_string(i))) << i;
  ExpectLandlordShown(alice, 30);
  EXPECT_TRUE(alice.Running());
}

TEST(AuctionEndToEnd, TheOwnBidClockBidsNothingWhenItRunsOut) {
  BotTable table;
  ASSERT_TRUE(table.Dealt());
  TableClient& alice = table.alice;
  std::chrono::steady_clock::time_point askedAt{}, answeredAt{};
  bool asked = false;
  FollowAuction(
      alice,
      [&] {
        askedAt = std::chrono::steady_clock::now();
        EXPECT_TRUE(Eventually([&] { return alice.BidButtons().empty(); }, 30s));
        answeredAt = std::chrono::steady_clock::now();
        EXPECT_EQ(alice.Flag("BidPending"), 0);
      },
      asked, 90s);
  ASSERT_TRUE(asked);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(answeredAt - askedAt);
  // The client's own clock answers after 21 seconds, before the server's fallback at 25.
  EXPECT_GE(waited, 19s);
  EXPECT_LT(waited, 24s);
  // The bot's 20 stands: the auction ends with a bot as landlord.
  ASSERT_TRUE(Eventually([&] { return alice.Flag("LandlordKnown") == 1; }, 20s));
  EXPECT_NE(alice.LandlordMask(), alice.Flag("SeatMask", 0));
  EXPECT_EQ(alice.Flag("CardCount", 0), 17);
  ExpectLandlordShown(alice, 20);
  EXPECT_TRUE(alice.Running());
}

// The client whose bid buttons come up (waiting up to 30 s), or null.
TableClient* AskedBidder(const std::vector<std::unique_ptr<TableClient>>& clients) {
  TableClient* asked = nullptr;
  Eventually(
      [&] {
        for (auto& c : clients)
          if (c->Visible("MainForm.btnJiaofen 3")) asked = c.get();
        return asked != nullptr;
      },
      30s);
  return asked;
}

TEST(AuctionEndToEnd, ThreeRealClientsSeeOneAuction) {
  ThreeClientTable table;
  ASSERT_TRUE(table.Dealt());
  std::vector<std::unique_ptr<TableClient>>& clients = table.clients;

  // Each client asked bids the lowest bid offered: 10, 20, then 30, which ends the auction. After
  // every bid all three show the same score.
  int expected = 0;
  for (int step = 0; step < 3; ++step) {
    TableClient* asked = AskedBidder(clients);
    ASSERT_NE(asked, nullptr) << "step " << step;
    const std::vector<int> offered = asked->BidButtons();
    ASSERT_EQ(offered.front(), step) << "only bids above the score are offered";
    asked->Click("MainForm.btnJiaofen " + std::to_string(offered.front()));
    expected += 10;
    for (auto& c : clients)
      EXPECT_TRUE(Eventually([&] { return c->Flag("BaseScore") == expected; }, 10s)) << "step " << step;
    EXPECT_TRUE(asked->BidButtons().empty()) << "the buttons go with the click";
  }
  for (auto& c : clients) ASSERT_TRUE(Eventually([&] { return c->Flag("LandlordKnown") == 1; }, 10s));
  const long long landlord = clients[0]->LandlordMask();
  EXPECT_TRUE(landlord == 1 || landlord == 2 || landlord == 4);
  std::set<long long> ownMasks;
  for (auto& c : clients) {
    SCOPED_TRACE(c->Flag("SeatMask", 0));
    ownMasks.insert(c->Flag("SeatMask", 0));
    EXPECT_EQ(c->LandlordMask(), landlord);
    ExpectLandlordShown(*c, 30);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(c->Picture("MainForm.imgDipai " + std::to_string(i)),
                clients[0]->Picture("MainForm.imgDipai " + std::to_string(i)));
    EXPECT_EQ(c->Flag("WildCard"), clients[0]->Flag("WildCard"));
    EXPECT_EQ(c->Flag("CardCount", 0), c->Flag("SeatMask", 0) == landlord ? 20 : 17);
  }
  EXPECT_EQ(ownMasks, (std::set<long long>{1, 2, 4}));
}

// Three real clients who all pass: the round closes on an empty sheet, and each client's start
// button (its "continue" now) brings a new hand.
TEST(AuctionEndToEnd, RealClientsWhoAllPassAreDealtAgain) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--seed", "5", "--bot-delay", "120", "--turn-seconds", "20"});
  ASSERT_GT(server.port(), 0);
  std::vector<std::unique_ptr<TableClient>> clients;
  for (const char* account : {"alice", "bob", "carol"}) clients.push_back(std::make_unique<TableClient>(server.port(), account));
  for (auto& c : clients) ASSERT_TRUE(c->SitDownReady());
  for (auto& c : clients) ASSERT_TRUE(c->Dealt());
  for (int step = 0; step < 3; ++step) {
    TableClient* asked = AskedBidder(clients);
    ASSERT_NE(asked, nullptr) << "step " << step;
    asked->Click("MainForm.btnJiaofen 3");
    ASSERT_TRUE(Eventually([&] { return !asked->Visible("MainForm.btnJiaofen 3"); }, 10s));
  }
  for (auto& c : clients) {
    ASSERT_TRUE(Eventually([&] { return c->Flag("RoundInProgress") == 0; }, 20s)) << "the empty sheet ends the round";
    EXPECT_EQ(c->Flag("LandlordKnown"), 0);
    EXPECT_EQ(c->Flag("RoundCount"), 1);
  }
  for (auto& c : clients) c->Click("MainForm.AnNiu 2");
  for (auto& c : clients) {
    EXPECT_TRUE(c->Dealt()) << "a new hand after all three are ready";
    EXPECT_TRUE(c->Running());
  }
}

// Three players over the wire who never bid: the round closes with an empty sheet and, once all
// three are ready again, a new hand is dealt.
TEST(AuctionEndToEnd, ATableWhereNobodyBidsIsDealtAgain) {
  using server::testing::LoopbackClient;
  namespace in = wire::from_server;
  namespace out = wire::from_client;
  TempDir dir;
  ServerProcess server(dir.path(), {"--seed", "5", "--bot-delay", "120"});
  ASSERT_GT(server.port(), 0);
  struct Player {
    std::unique_ptr<LoopbackClient> link;
    std::uint8_t mask = 0;
    std::size_t read = 0;
    std::vector<in::RoundStart> deals;
    std::vector<in::RoundResult> sheets;
  };
  std::vector<Player> players(3);
  const char* accounts[] = {"alice", "bob", "carol"};
  for (int i = 0; i < 3; ++i) {
    players[std::size_t(i)].link = std::make_unique<LoopbackClient>(server.port());
    players[std::size_t(i)].link->Send(*out::Encode(out::EnterTable{accounts[i], TicketFor(accounts[i], 600)}));
  }
  // Every player answers for itself: ready when seated at a full table or after a sheet, no bid when
  // asked.
  auto pump = [&] {
    for (Player& p : players) {
      p.link->Poll();
      for (; p.read < p.link->received.size(); ++p.read) {
        const Packet& pkt = p.link->received[p.read];
        if (auto seat = wire::Decode<in::SeatInfo>(pkt)) p.mask = seat->receiverMask;
        if (auto deal = wire::Decode<in::RoundStart>(pkt)) p.deals.push_back(*deal);
        if (auto sheet = wire::Decode<in::RoundResult>(pkt)) {
          p.sheets.push_back(*sheet);
          p.link->Send(out::Encode(out::SeatStatus{p.mask, true}));
        }
        if (auto bid = wire::Decode<in::BidUpdate>(pkt)) {
          const int named = SeatIndexOf(bid->seatMask);
          const int askedSeat = bid->event == in::BidEvent::AuctionOpen ? named : (named + 2) % 3;
          if (bid->event != in::BidEvent::Landlord && askedSeat == SeatIndexOf(p.mask))
            p.link->Send(out::Encode(out::Bid{p.mask, 0}));
        }
      }
    }
  };
  ASSERT_TRUE(Eventually([&] {
    pump();
    return std::all_of(players.begin(), players.end(), [](const Player& p) { return p.mask != 0; });
  }));
  ASSERT_TRUE(Eventually([&] {
    pump();
    return std::all_of(players.begin(), players.end(), [](const Player& p) { return p.link->received.size() >= 3; });
  }));
  for (Player& p : players) p.link->Send(out::Encode(out::SeatStatus{p.mask, true}));
  ASSERT_TRUE(Eventually(
      [&] {
        pump();
        return std::all_of(players.begin(), players.end(), [](const Player& p) { return p.deals.size() >= 2; });
      },
      20s));
  for (const Player& p : players) {
    ASSERT_GE(p.sheets.size(), 1u);
    for (const in::ResultRow& row : p.sheets[0].rows) {
      EXPECT_EQ(row.total, 0);
      EXPECT_EQ(row.finalScore, 0);
    }
    EXPECT_NE(p.deals[0].hand, p.deals[1].hand) << "a new hand";
  }
}

}  // namespace
}  // namespace zandorel::e2e
