// Properties over many random deals, seeded so that every run sees the same ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/classify.h"
#include "rules/hand_order.h"
#include "rules/hints.h"
#include "rules/selection.h"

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

TEST(RandomDeals, EverySelectedCardIsSentForExactlyOnePositionOfTheReading) {
  std::mt19937 rng(99);
  int readings = 0;
  for (int i = 0; i < kDeals; ++i) {
    Deal d = RandomDeal(rng);
    ReadingTable table;
    ClassifyPlay(d.required, d.sel.Cards(), d.wild, table);
    for (int row = 0; row < table.count; ++row, ++readings) {
      const Reading& r = table.rows[std::size_t(row)];
      const auto assigned = AssignCards(r, d.sel);
      std::vector<int> used;
      for (int t = 0; t < d.sel.count; ++t) {
        const int k = assigned[std::size_t(t)];
        ASSERT_GE(k, 0) << "deal " << i << " reading " << row << " position " << t;
        const CardCode card = d.sel.cards[std::size_t(k)];
        // A natural card goes only to a position of its own rank; a wild card stands for any.
        if (!IsWild(card)) ASSERT_EQ(RankOf(card), r.ranks[std::size_t(t)]);
        used.push_back(k);
      }
      for (int t = d.sel.count; t < kMaxPlayCards; ++t) ASSERT_EQ(assigned[std::size_t(t)], -1);
      std::sort(used.begin(), used.end());
      ASSERT_TRUE(std::adjacent_find(used.begin(), used.end()) == used.end()) << "a card sent twice";
    }
  }
  EXPECT_GT(readings, kDeals / 4);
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
