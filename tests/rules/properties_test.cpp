// Properties over many random deals, seeded so that every run sees the same ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/classify.h"
#include "rules/hand_order.h"
#include "rules/hints.h"
#include "rules/play_packet.h"

namespace zandorel {
namespace {

constexpr int kDeals = 20000;

struct Deal {
  Selection sel;
  WildRules wild;
  int required = 0;
};

// A play to beat of pattern 1..11 at the lowest ranks: its core from rank 3 up, its wings left as 0.
std::vector<std::int16_t> LowestPlay(int pattern, std::mt19937& rng) {
  static const int maxUnits[12] = {0, 1, 1, 8, 8, 6, 5, 4, 1, 1, 1, 1};
  RunShape shape = RunShapeOf(pattern, 0);
  int units = pattern == Straight ? int(5 + rng() % 8) : pattern == PairRun ? int(3 + rng() % 6)
                                                                              : int(1 + rng() % maxUnits[pattern]);
  if (units > 1 && (pattern == Triples || pattern == TriplesWithSingles || pattern == TriplesWithPairs))
    shape = RunShapeOf(pattern, 99);
  std::vector<std::int16_t> ranks;
  for (int u = 0; u < units; ++u)
    for (int g = 0; g < shape.group; ++g) ranks.push_back(std::int16_t(3 + u));
  ranks.resize(std::size_t(units * shape.UnitSize()), 0);
  return ranks;
}

// k cards (1..20) from a shuffled deck, half of the deals from rounds with a wild rank. Cards drawn
// from the whole deck rarely form a play, so a third of the deals draw from a window of a few
// neighbouring ranks (with the wild cards and the jokers), and a third are the cards a hint proposes
// from a 20-card hand against the lowest play of a random pattern.
Deal RandomDeal(std::mt19937& rng) {
  const int wildRank = rng() % 2 ? int(3 + rng() % 13) : 0;
  auto full = NewDeck(wildRank);
  std::vector<CardCode> deck(full.begin(), full.end());
  const int kind = int(rng() % 3);
  if (kind == 1) {
    const int low = int(3 + rng() % 13), width = int(1 + rng() % 6);
    std::erase_if(deck, [&](CardCode c) {
      return !IsWild(c) && !IsJokerRank(RankOf(c)) && (RankOf(c) < low || RankOf(c) >= low + width);
    });
  }
  std::shuffle(deck.begin(), deck.end(), rng);
  const int k = kind == 2 ? kMaxPlayCards : std::min(int(1 + rng() % 20), int(deck.size()));
  std::vector<HandSlot> slots;
  for (int i = 0; i < k; ++i) slots.push_back({deck[std::size_t(i)], std::int16_t(i)});
  Deal d;
  d.wild = {wildRank, wildRank ? 4 : 0};
  // Mostly leading; otherwise any pattern as the one to beat.
  d.required = rng() % 3 ? 0 : int(rng() % 13);
  if (kind == 2) {
    SortHandSlots(slots, true);
    const int pattern = int(1 + rng() % 11);
    HintTable hints;
    auto last = LowestPlay(pattern, rng);
    std::array<CardCode, kMaxPlayCards> hand{};
    for (std::size_t i = 0; i < slots.size(); ++i) hand[i] = slots[i].card;
    BuildHints(pattern, last, CountRanks(hand), wildRank, hints);
    if (hints.count > 0) {
      const Reading& proposal = hints.rows[rng() % std::size_t(hints.count)];
      std::uint32_t picked = PickHintSlots(proposal.Ranks(), slots);
      std::vector<HandSlot> chosen;
      for (std::size_t i = 0; i < slots.size(); ++i)
        if (picked & (1u << i)) chosen.push_back(slots[i]);
      slots = chosen;
      d.required = rng() % 2 ? 0 : pattern;
    }
  }
  d.sel = MakeSelection(slots);
  return d;
}

// Every reading accounts for exactly the given cards: each natural card under its own rank, each
// wild card standing for one rank of 3..15 (a wild card's own rank included, never a joker).
::testing::AssertionResult UsesExactlyTheCards(const Reading& r, const Selection& sel) {
  if (r.count != sel.count) return ::testing::AssertionFailure() << "reading of " << r.count << " for " << sel.count;
  RankCounts natural = CountRanks(sel.Cards());
  std::array<int, 256> inReading{};
  for (std::int16_t x : r.Ranks()) ++inReading[std::size_t(std::uint8_t(x))];
  int standIns = 0;
  for (int x = 0; x < 256; ++x) {
    int own = x >= 3 && x <= 17 ? natural[std::size_t(x)] : 0;
    if (inReading[std::size_t(x)] < own)
      return ::testing::AssertionFailure() << "rank " << x << " short of its natural cards";
    int extra = inReading[std::size_t(x)] - own;
    if (extra > 0 && (x < 3 || x > 15))
      return ::testing::AssertionFailure() << "a wild card stands for rank " << x;
    standIns += extra;
  }
  if (standIns != sel.wildCount)
    return ::testing::AssertionFailure() << standIns << " stand-ins for " << sel.wildCount << " wild cards";
  return ::testing::AssertionSuccess();
}

TEST(RandomDeals, EveryReadingUsesExactlyTheGivenCards) {
  std::mt19937 rng(20261213);
  int readings = 0, withWildCards = 0;
  for (int i = 0; i < kDeals; ++i) {
    Deal d = RandomDeal(rng);
    ReadingTable table;
    ClassifyPlay(d.required, d.sel.Cards(), d.wild, table);
    ASSERT_LE(table.count, 10);
    for (int row = 0; row < table.count; ++row, ++readings) {
      ASSERT_TRUE(UsesExactlyTheCards(table.rows[std::size_t(row)], d.sel)) << "deal " << i << " reading " << row;
      if (d.sel.wildCount > 0) ++withWildCards;
    }
  }
  // The deals do produce readings to check, many of them with wild cards.
  EXPECT_GT(readings, kDeals / 4);
  EXPECT_GT(withWildCards, kDeals / 8);
}

TEST(RandomDeals, NoPlayBeatsItself) {
  std::mt19937 rng(7);
  for (int i = 0; i < kDeals; ++i) {
    Deal d = RandomDeal(rng);
    ReadingTable table;
    ClassifyPlay(d.required, d.sel.Cards(), d.wild, table);
    for (int row = 0; row < table.count; ++row) {
      const Reading& r = table.rows[std::size_t(row)];
      ASSERT_FALSE(BeatsLastPlay(r, r)) << "deal " << i << " reading " << row;
    }
  }
}

TEST(RandomDeals, NoPlayBeatsAPlayThatBeatsIt) {
  // Pairs of readings from two deals: beating never runs both ways.
  std::mt19937 rng(11);
  for (int i = 0; i < kDeals; ++i) {
    ReadingTable a, b;
    Deal da = RandomDeal(rng), db = RandomDeal(rng);
    ClassifyPlay(0, da.sel.Cards(), da.wild, a);
    ClassifyPlay(0, db.sel.Cards(), db.wild, b);
    for (int x = 0; x < a.count; ++x)
      for (int y = 0; y < b.count; ++y)
        ASSERT_FALSE(BeatsLastPlay(a.rows[std::size_t(x)], b.rows[std::size_t(y)]) &&
                     BeatsLastPlay(b.rows[std::size_t(y)], a.rows[std::size_t(x)]));
  }
}

TEST(RandomDeals, PlayPacketNamesEverySelectedCardOnceWithOneRecordPerWildCard) {
  std::mt19937 rng(99);
  int packets = 0;
  for (int i = 0; i < kDeals; ++i) {
    Deal d = RandomDeal(rng);
    ReadingTable table;
    ClassifyPlay(d.required, d.sel.Cards(), d.wild, table);
    for (int row = 0; row < table.count; ++row, ++packets) {
      const Reading& r = table.rows[std::size_t(row)];
      Packet p = BuildPlayPacket(r, d.sel, 4);
      ASSERT_EQ(p[17], d.sel.count);
      ASSERT_EQ(p[16], d.sel.wildCount);
      ASSERT_EQ(p[18], r.pattern);
      std::vector<int> named, expected;
      for (int t = 0; t < d.sel.count; ++t) named.push_back(p[20 + std::size_t(t)]);
      for (CardCode c : d.sel.Cards()) expected.push_back(CardIdOf(c));
      std::sort(named.begin(), named.end());
      std::sort(expected.begin(), expected.end());
      ASSERT_EQ(named, expected) << "deal " << i << " reading " << row;
      // One record per wild card, each naming a wild card among the played ones, standing for the
      // rank of the position that card was sent for.
      std::vector<int> wildIds, recordIds;
      for (CardCode c : d.sel.Cards())
        if (IsWild(c)) wildIds.push_back(CardIdOf(c));
      for (int w = 0; w < kMaxWildCards; ++w) {
        std::size_t at = 40 + 4 * std::size_t(w);
        if (w >= d.sel.wildCount) {
          ASSERT_EQ(p.U32(at), 0u);
          continue;
        }
        ASSERT_EQ(p[at + 2] & 0x0F, 1);
        recordIds.push_back(p[at + 3]);
        int position = -1;
        for (int t = 0; t < d.sel.count; ++t)
          if (p[20 + std::size_t(t)] == p[at + 3]) position = t;
        ASSERT_GE(position, 0);
        ASSERT_EQ(p[at] >> 4, r.ranks[std::size_t(position)]);
      }
      std::sort(wildIds.begin(), wildIds.end());
      std::sort(recordIds.begin(), recordIds.end());
      ASSERT_EQ(recordIds, wildIds);
    }
  }
  EXPECT_GT(packets, kDeals / 4);
}

TEST(RandomDeals, HintProposalsNeverOutnumberTheirLimit) {
  std::mt19937 rng(5);
  for (int i = 0; i < kDeals; ++i) {
    Deal hand = RandomDeal(rng), last = RandomDeal(rng);
    ReadingTable table;
    ClassifyPlay(0, last.sel.Cards(), last.wild, table);
    if (table.count == 0) continue;
    HintTable hints;
    const Reading& r = table.rows[0];
    BuildHints(r.pattern, r.Ranks(), CountRanks(hand.sel.Cards()), hand.wild.wildRank, hints);
    ASSERT_LE(hints.count, kHintSearchLimit + 1);
    for (int h = 0; h < hints.count; ++h) {
      const Reading& p = hints.rows[std::size_t(h)];
      ASSERT_TRUE(IsBomb(p.pattern) || p.pattern == r.pattern);
      ASSERT_EQ(p.count, p.pattern == Rocket ? 2 : IsBomb(p.pattern) ? 4 : r.count);
    }
  }
}

}  // namespace
}  // namespace zandorel
