// Three real clients at one table of the real server, left to their clocks: after the one bid the
// test makes (the clocks alone never bid, and a round nobody bids for is thrown in), every lead and
// every pass comes from a clock running out. The round must end with each of the 54 cards dealt once
// and either played or shown in a final hand, every client telling the same story, and the coins of
// the sheets and of the ledger adding up to nothing but the tax.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "server/account_store.h"
#include "server/settlement.h"
#include "table_client.h"

namespace zandorel::e2e {
namespace {

using namespace std::chrono_literals;

std::set<int> IdsOf(const std::vector<SlotView>& slots) {
  std::set<int> ids;
  for (const SlotView& s : slots) ids.insert(CardIdOfCode(s.card));
  return ids;
}

// The card id a picture of a card face shows, from the client's own picture table; -1 for none.
int CardIdOfPicture(const std::string& state, long long picture) {
  const std::vector<long long> pictures = Numbers(Field(state, "CardPictureIds"));
  for (std::size_t face = 3; face < pictures.size(); ++face) {
    if (pictures[face] != picture) continue;
    const int rank = int(face % 16), suitIndex = int(face / 16);
    if (face == 16 || face == 17) return int(face) + 36;  // the jokers: 52, 53
    if (rank >= 3 && rank <= 15) return (rank - 3) * 4 + suitIndex;
  }
  return -1;
}

TEST(ClockRoundEndToEnd, ThreeClientsLeftToTheirClocksAccountForEveryCardAndCoin) {
  // Turns of one second and clocks ten times as fast: a turn runs out in a fifth of a second.
  ThreeClientTable table({"--seed", "7", "--turn-seconds", "1"}, "", {"ZANDOREL_TIMER_SCALE=10"});
  ASSERT_TRUE(table.Dealt()) << table.server.Log();
  auto& clients = table.clients;
  const char* accounts[] = {"alice", "bob", "carol"};

  std::vector<long long> mask(3);
  std::vector<std::set<int>> dealt(3);
  std::vector<double> wealthBefore(3);
  int landlord = -1;  // index into clients
  long long landlordMask = 0;
  int biddenDeal = -1;
  for (int deal = 0; deal < 4 && landlord < 0; ++deal) {
    biddenDeal = deal;
    // Everybody has this deal's hand (an earlier one may have been thrown in).
    ASSERT_TRUE(Eventually([&] {
      for (auto& c : clients) {
        const std::string s = c->State();
        if (Number(s, "RoundCount") != deal || Field(s, "RoundInProgress") != "true" || Number(s, "CardCount", 0) != 17)
          return false;
      }
      return true;
    }, 20s)) << table.server.Log();
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string s = clients[i]->State();
      mask[i] = Number(s, "SeatMask", 0);
      dealt[i] = IdsOf(HeldSlots(s, 0));
      wealthBefore[i] = double(Number(s, "Wealth", 0));
      ASSERT_EQ(dealt[i].size(), 17u);
    }
    // The one bid: 30 from whoever is asked while the test looks.
    const auto end = std::chrono::steady_clock::now() + 15s;
    landlordMask = 0;
    while (landlordMask <= 0 && std::chrono::steady_clock::now() < end) {
      bool over = true;
      for (std::size_t i = 0; i < 3 && landlordMask <= 0; ++i) {
        TableClient& c = *clients[i];
        if (c.Visible("MainForm.btnJiaofen 2")) c.Click("MainForm.btnJiaofen 2");
        const std::string s = c.State();
        if (Field(s, "LandlordKnown") == "true" && Number(s, "RoundCount") == deal) landlordMask = c.LandlordMask();
        over = over && Number(s, "RoundCount") > deal;
      }
      if (over) break;
    }
    for (std::size_t i = 0; i < 3; ++i)
      if (landlordMask > 0 && mask[i] == landlordMask) landlord = int(i);
  }
  ASSERT_GE(landlord, 0) << "no deal was bid for";

  // The bottom: the same three cards on every client's table, none of them dealt to anybody.
  std::set<int> bottom;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string s = clients[i]->State();
    std::set<int> shown;
    for (int k = 0; k < 3; ++k) shown.insert(CardIdOfPicture(s, clients[i]->Picture("MainForm.imgDipai " + std::to_string(k))));
    if (i == 0) bottom = shown;
    EXPECT_EQ(shown, bottom) << accounts[i];
  }
  ASSERT_EQ(bottom.size(), 3u);
  for (int id : bottom) {
    EXPECT_GE(id, 0);
    for (const auto& hand : dealt) EXPECT_FALSE(hand.count(id)) << "bottom card " << id << " was dealt too";
  }

  // The round runs itself. Each client's table is read the moment its sheet is up, before its own
  // ready countdown clears the table for the next deal.
  std::vector<std::string> last(3);
  const auto end = std::chrono::steady_clock::now() + 90s;
  while (std::chrono::steady_clock::now() < end) {
    bool all = true;
    for (std::size_t i = 0; i < 3; ++i) {
      if (!last[i].empty()) continue;
      ASSERT_TRUE(clients[i]->Running());
      const std::string s = clients[i]->State();
      if (Number(s, "RoundCount") == biddenDeal + 1 && Field(s, "RoundInProgress") == "false") last[i] = s;
      all = all && !last[i].empty();
    }
    if (all) break;
    std::this_thread::sleep_for(20ms);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_FALSE(last[i].empty()) << accounts[i] << " saw no settlement\n" << table.server.Log();
    ASSERT_EQ(Field(last[i], "RoundPrepared"), "false") << accounts[i] << " had already cleared its table";
  }

  // The server is held still here, with the ledger written: no next deal comes to change the tables,
  // whose pictures and sheets the test reads from now on. (Stopping it would end the links, and a
  // client that loses its link between rounds gives the table up and empties its boards.)
  table.server.Freeze();

  // Cards. Each seat's last cards as it holds them and as the other two see them revealed; the cards
  // it played as the other two see them lying on their tables (the faces of the images of its first
  // slots). Played and revealed together make up each seat's cards, and all of them the deck.
  std::map<long long, std::size_t> byMask;
  for (std::size_t i = 0; i < 3; ++i) byMask[mask[i]] = i;
  std::vector<std::set<int>> holding = dealt;
  holding[std::size_t(landlord)].insert(bottom.begin(), bottom.end());
  std::vector<std::set<int>> remaining(3);
  std::vector<std::vector<std::set<int>>> played(3);  // by seat, as each of the others saw them
  for (std::size_t i = 0; i < 3; ++i) {
    remaining[i] = IdsOf(HeldSlots(last[i], 0));
    EXPECT_EQ(Number(last[i], "CardCount", 0), (long long)remaining[i].size());
  }
  for (std::size_t o = 0; o < 3; ++o) {
    const std::string& s = last[o];
    const std::vector<long long> next = Numbers(Field(s, "OpponentNextSlot"));
    ASSERT_EQ(next.size(), 2u);
    for (int r = 1; r <= 2; ++r) {
      const std::size_t who = byMask.at(Number(s, "SeatMask", r));
      const int first = int(next[std::size_t(r - 1)]);
      EXPECT_EQ(IdsOf(HeldSlots(s, r, first)), remaining[who]) << accounts[o] << " sees " << accounts[who] << "'s last cards";
      const std::vector<long long> slots = Numbers(Field(s, "HandSlots", r));
      std::set<int> seen;
      for (int j = 0; j < first; ++j) {
        const long long image = slots[std::size_t(2 * j + 1)];
        const std::string control = "MainForm.cardImage" + std::to_string(r) + " " + std::to_string(image);
        seen.insert(CardIdOfPicture(s, clients[o]->Picture(control)));
      }
      EXPECT_EQ(seen.size(), std::size_t(first)) << accounts[o] << " sees " << accounts[who] << "'s plays";
      played[who].push_back(seen);
    }
  }
  std::set<int> accounted;
  std::size_t count = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(played[i].size(), 2u);
    EXPECT_EQ(played[i][0], played[i][1]) << "both others saw the same plays of " << accounts[i];
    std::set<int> both = played[i][0];
    both.insert(remaining[i].begin(), remaining[i].end());
    EXPECT_EQ(both, holding[i]) << accounts[i] << "'s plays and last cards are the cards it was given";
    for (const auto* part : {&played[i][0], &remaining[i]}) {
      accounted.insert(part->begin(), part->end());
      count += part->size();
    }
  }
  EXPECT_EQ(count, 54u) << "17 + 17 + 17 + 3, each card played or revealed once";
  EXPECT_EQ(accounted.size(), 54u);
  EXPECT_EQ(*accounted.begin(), 0);
  EXPECT_EQ(*accounted.rbegin(), 53);
  // The clocks lead the lowest card and pass on everything else: the landlord plays its twenty cards
  // one by one and goes out; the farmers never play.
  EXPECT_TRUE(remaining[std::size_t(landlord)].empty());
  EXPECT_EQ(played[std::size_t(landlord)][0].size(), 20u);
  for (std::size_t i = 0; i < 3; ++i) {
    if (int(i) != landlord) {
      EXPECT_EQ(remaining[i].size(), 17u) << accounts[i];
    }
  }

  // Coins. Every sheet shows the same totals and finals; the totals add up to nothing, the finals to
  // nothing less the tax on what the winner took; the ledger moved each balance by its final.
  std::map<long long, long long> totals, finals;
  for (std::size_t o = 0; o < 3; ++o) {
    TableClient& c = *clients[o];
    for (int r = 0; r < 3; ++r) {
      const long long m = Number(last[o], "SeatMask", r);
      const std::vector<std::string> upper = c.Items("Score.State " + std::to_string(r));
      const auto total = std::find_if(upper.begin(), upper.end(), [](const std::string& l) { return l.rfind("   总分：", 0) == 0; });
      ASSERT_NE(total, upper.end()) << accounts[o];
      const std::vector<std::string> lower = c.Items("Score.State " + std::to_string(r + 4));
      ASSERT_EQ(lower.size(), 1u);
      if (o == 0) {
        totals[m] = FigureOf(*total);
        finals[m] = FigureOf(lower[0]);
      }
      EXPECT_EQ(FigureOf(*total), totals[m]) << accounts[o] << " on seat " << m;
      EXPECT_EQ(FigureOf(lower[0]), finals[m]) << accounts[o] << " on seat " << m;
      if (r == 0) {
        EXPECT_NE(std::find(upper.begin(), upper.end(), "地主打的： ×2"), upper.end()) << "the landlord's spring";
      }
    }
  }
  long long totalSum = 0, finalSum = 0, pot = 0;
  for (const auto& [m, t] : totals) totalSum += t;
  for (const auto& [m, f] : finals) {
    finalSum += f;
    if (f < 0) pot -= f;
  }
  EXPECT_EQ(totalSum, 0);
  EXPECT_EQ(finalSum, -server::TaxOn(pot));
  EXPECT_EQ(totals[mask[std::size_t(landlord)]], 2 * 100 * 30 / 10 * 2) << "stake 100, base 30, multiplier 1, spring";

  table.server.Stop();
  std::string error;
  auto store = server::AccountStore::Open(table.dir.path() + "/data/accounts.sqlite", error);
  ASSERT_TRUE(store) << error;
  long long ledgerSum = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto ledger = store->Find(accounts[i]);
    ASSERT_TRUE(ledger);
    EXPECT_EQ(double(ledger->wealth), wealthBefore[i] + double(finals[mask[i]])) << accounts[i];
    EXPECT_EQ(ledger->wins + ledger->losses, 1) << accounts[i];
    ledgerSum += ledger->wealth - (long long)wealthBefore[i];
  }
  EXPECT_EQ(ledgerSum, -server::TaxOn(pot));
}

}  // namespace
}  // namespace zandorel::e2e
