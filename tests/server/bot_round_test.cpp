// Rounds between three bots, followed through what the table tells each seat: every one of the 54
// cards is dealt once, played at most once by the seat that holds it, and otherwise shown in the
// final hands; the coins of the round add up to nothing but the tax.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "rules/multiplier.h"
#include "server/settlement.h"
#include "server/table.h"
#include "received.h"

namespace zandorel::server {
namespace {

struct SeatLog {
  std::vector<Packet> packets;
  template <class M>
  std::vector<M> Got() const {
    return testing::DecodeAll<M>(packets);
  }
};

// One settled round of a table of bots, with what each seat was told from the deal on.
struct BotRound {
  std::array<SeatLog, 3> seats;
  std::array<std::int64_t, 3> wealthBefore{}, wealthAfter{};
  std::int32_t stake = 0;
};

BotRound PlayOneBotRound(std::uint64_t seed, bool wild) {
  TableConfig config;
  config.botDelay = 1;  // one move at a time, and no second round in the same tick
  config.wild = wild;
  Table table(1, config, seed);
  BotRound round;
  round.stake = config.roomStake;
  table.Tap([&](int seat, const Packet& p) {
    // A deal starts the record afresh: a round thrown in for want of a bid is not the one we follow.
    if (p.MessageType() == msg::RoundStart) round.seats[std::size_t(seat)].packets.clear();
    round.seats[std::size_t(seat)].packets.push_back(p);
  });
  for (int s = 0; s < 3; ++s) table.SeatBot(s, 0);
  for (int s = 0; s < 3; ++s) round.wealthBefore[std::size_t(s)] = table.Occupant(s)->wealth;
  double now = 0;
  for (int step = 0; step < 2000 && table.RoundsPlayed() == 0; ++step) table.Tick(now += 0.5);
  for (int s = 0; s < 3; ++s) round.wealthAfter[std::size_t(s)] = table.Occupant(s)->wealth;
  return round;
}

std::set<int> Ids(const std::vector<CardCode>& cards) {
  std::set<int> ids;
  for (CardCode c : cards) ids.insert(CardIdOf(c));
  return ids;
}

TEST(BotRounds, EveryCardIsAccountedForAndTheCoinsAddUpToTheTax) {
  int landlordWins = 0, farmerWins = 0, bombs = 0;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    for (bool wild : {true, false}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (wild ? " wild" : " plain"));
      const BotRound r = PlayOneBotRound(seed, wild);

      // The deal: 17 + 17 + 17 and three bottom cards, each of the 54 cards once.
      std::array<std::vector<CardCode>, 3> holding;
      std::set<int> dealt;
      for (int s = 0; s < 3; ++s) {
        const auto deal = r.seats[std::size_t(s)].Got<sent::RoundStart>();
        ASSERT_EQ(deal.size(), 1u);
        holding[std::size_t(s)].assign(deal[0].hand.begin(), deal[0].hand.end());
        EXPECT_EQ(Ids(holding[std::size_t(s)]).size(), 17u);
        for (CardCode c : deal[0].hand) dealt.insert(CardIdOf(c));
        EXPECT_EQ(deal[0].wildCount, wild ? 4 : 0);
      }
      const auto bids = r.seats[0].Got<sent::BidUpdate>();
      const auto named = std::find_if(bids.begin(), bids.end(), [](const auto& b) { return b.event == sent::BidEvent::Landlord; });
      ASSERT_NE(named, bids.end());
      const int landlord = *SeatOfMask(named->seatMask);
      const int base = named->bid;
      for (CardCode c : named->bottomCards) dealt.insert(CardIdOf(c));
      ASSERT_EQ(dealt.size(), 54u);
      EXPECT_EQ(*dealt.begin(), 0);
      EXPECT_EQ(*dealt.rbegin(), 53);
      holding[std::size_t(landlord)].insert(holding[std::size_t(landlord)].end(), named->bottomCards.begin(),
                                            named->bottomCards.end());

      // The plays: every seat is told the same, each card comes from the hand of the seat that plays
      // it, and none is played twice. The multiplier follows the bombs and the rocket.
      const auto turns = r.seats[0].Got<sent::TurnUpdate>();
      for (int s = 1; s < 3; ++s) EXPECT_EQ(r.seats[std::size_t(s)].Got<sent::TurnUpdate>(), turns);
      std::array<std::set<int>, 3> played;
      std::array<int, 3> plays{};
      std::int16_t multiplier = 1;
      for (const sent::TurnUpdate& t : turns) {
        if (t.count == 0) continue;
        const int seat = *SeatOfMask(t.actorMask);
        ++plays[std::size_t(seat)];
        const std::set<int> own = Ids(holding[std::size_t(seat)]);
        for (int i = 0; i < t.count; ++i) {
          const int id = CardIdOf(t.cards[std::size_t(i)]);
          EXPECT_TRUE(own.count(id)) << "card " << id << " is not seat " << seat << "'s";
          for (const auto& p : played) EXPECT_FALSE(p.count(id)) << "card " << id << " played twice";
          played[std::size_t(seat)].insert(id);
        }
        multiplier = RaiseMultiplier(multiplier, t.pattern, wild ? 4 : 0);
        bombs += IsBomb(t.pattern);
      }

      // The sheet: each seat's copy shows the other two hands; both copies that show a hand agree,
      // and what a seat holds at the end is exactly what it held less what it played.
      std::array<std::vector<std::set<int>>, 3> shown;
      std::optional<sent::RoundResult> sheet;
      for (int s = 0; s < 3; ++s) {
        const auto results = r.seats[std::size_t(s)].Got<sent::RoundResult>();
        ASSERT_EQ(results.size(), 1u);
        const sent::RoundResult& m = results[0];
        if (!sheet) sheet = m;
        EXPECT_EQ(m.rows, sheet->rows) << "the same figures for every seat";
        for (std::size_t k = 0; k < 2; ++k) {
          const int other = *SeatOfMask(m.revealedMasks[k]);
          EXPECT_NE(other, s);
          std::vector<CardCode> cards;
          for (CardCode c : m.revealedCards[k])
            if (c != 0) cards.push_back(c);
          shown[std::size_t(other)].push_back(Ids(cards));
          EXPECT_EQ(Ids(cards).size(), cards.size());
        }
      }
      std::set<int> accounted;
      std::size_t count = 0;
      int winner = -1;
      for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(shown[std::size_t(s)].size(), 2u);
        EXPECT_EQ(shown[std::size_t(s)][0], shown[std::size_t(s)][1]);
        std::set<int> rest = Ids(holding[std::size_t(s)]);
        for (int id : played[std::size_t(s)]) rest.erase(id);
        EXPECT_EQ(shown[std::size_t(s)][0], rest) << "seat " << s;
        if (rest.empty()) winner = s;
        for (const auto* part : {&played[std::size_t(s)], &shown[std::size_t(s)][0]}) {
          accounted.insert(part->begin(), part->end());
          count += part->size();
        }
      }
      EXPECT_EQ(count, 54u) << "no card both played and shown";
      EXPECT_EQ(accounted.size(), 54u);
      ASSERT_GE(winner, 0) << "somebody went out";

      // The money: the totals follow the stake, the base score, the multiplier and the springs, and add
      // up to nothing; the finals add up to nothing less the tax on what the winners took.
      const bool landlordWon = winner == landlord;
      const int f1 = NextSeat(landlord), f2 = NextSeat(f1);
      EXPECT_EQ(sheet->landlordWonDoubled, landlordWon && plays[std::size_t(f1)] == 0 && plays[std::size_t(f2)] == 0);
      EXPECT_EQ(sheet->landlordBeatenDoubled, !landlordWon && plays[std::size_t(landlord)] == 1);
      const std::int64_t stake = std::int64_t{r.stake} * (base / 10) * multiplier *
                                 (sheet->landlordWonDoubled || sheet->landlordBeatenDoubled ? 2 : 1);
      std::int64_t totals = 0, finals = 0, pot = 0;
      std::vector<std::int64_t> winnings;
      for (const sent::ResultRow& row : sheet->rows) {
        const int s = *SeatOfMask(row.seatMask);
        const bool won = (s == landlord) == landlordWon;
        EXPECT_EQ(row.total, (won ? 1 : -1) * (s == landlord ? 2 : 1) * stake) << "seat " << s;
        totals += row.total;
        finals += row.finalScore;
        if (row.finalScore < 0) pot -= row.finalScore;
        EXPECT_EQ(r.wealthAfter[std::size_t(s)] - r.wealthBefore[std::size_t(s)], row.finalScore) << "seat " << s;
      }
      if (landlordWon) {
        winnings = {pot};
        ++landlordWins;
      } else {
        winnings = {pot - pot / 2, pot / 2};
        ++farmerWins;
      }
      std::int64_t tax = 0;
      for (std::int64_t w : winnings) tax += TaxOn(w);
      EXPECT_EQ(totals, 0);
      EXPECT_EQ(finals, -tax);
      EXPECT_GT(tax, 0);
    }
  }
  EXPECT_GT(landlordWins, 0);
  EXPECT_GT(farmerWins, 0);
  EXPECT_GT(bombs, 0) << "some round should hold a bomb or the rocket";
}

}  // namespace
}  // namespace zandorel::server
