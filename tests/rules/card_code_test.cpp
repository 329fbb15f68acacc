#include "rules/card_code.h"

#include <gtest/gtest.h>

#include "rules/hand_order.h"
#include "cards.h"

namespace zandorel {
namespace {

using test::Cards;

TEST(CardCode, BytesFromLeastSignificant) {
  CardCode c = MakeCardCode(12, 4, true, 93);
  EXPECT_EQ(c, 4 | (12 << 8) | (1 << 16) | (93 << 24));
  EXPECT_EQ(SuitBitOf(c), 4);
  EXPECT_EQ(RankOf(c), 12);
  EXPECT_EQ(WildFlagOf(c), 1);
  EXPECT_EQ(CardIdOf(c), 93);
  EXPECT_TRUE(IsWild(c));
  EXPECT_GT(MakeCardCode(17, 1, false, 127), 0);  // the high bit of the id byte is never set
}

TEST(CardCode, WildOnlyByTheLowFourBitsOfTheFlagByte) {
  struct Case { int flagByte; bool wild; };
  for (Case k : {Case{0, false}, Case{1, true}, Case{0x11, true}, Case{0xF1, true}, Case{2, false}, Case{0x10, false}}) {
    CardCode c = (k.flagByte << 16) | (5 << 8) | 1;
    EXPECT_EQ(IsWild(c), k.wild) << k.flagByte;
  }
  // The rank of the round's wild rank alone does not make a card wild.
  EXPECT_FALSE(IsWild(MakeCardCode(12, 1)));
}

TEST(SuitIndex, HalvesTheSuitBit) {
  struct Case { int suitBit, index; };
  for (Case k : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 2}, Case{8, 3}}) EXPECT_EQ(SuitIndex(k.suitBit), k.index);
}

TEST(CardFace, RankPlusSixteenPerSuitAndJokersAlone) {
  struct Case { CardCode card; int face; };
  for (Case k : {Case{MakeCardCode(3, 1), 3}, Case{MakeCardCode(15, 1), 15}, Case{MakeCardCode(3, 2), 19},
                 Case{MakeCardCode(15, 8), 63}, Case{MakeCardCode(14, 4), 46}, Case{MakeCardCode(16, 0), 16},
                 Case{MakeCardCode(17, 1), 17}, Case{MakeCardCode(9, 2, true), 25}})
    EXPECT_EQ(CardFace(k.card), k.face);
  EXPECT_EQ(kFaceDown, 18);
}

TEST(RankCounts, WildCardsOnlyInElementZero) {
  // Two wild queens and one natural queen: the natural one under its rank, the wild ones apart.
  RankCounts c = CountRanks(Cards("*Q *Q Q 5 BJ"));
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(c[12], 1);
  EXPECT_EQ(c[5], 1);
  EXPECT_EQ(c[17], 1);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[2], 0);
  EXPECT_EQ(CountRanks({}), RankCounts{});
}

TEST(RankName, TextOfEveryRank) {
  const char* expected[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2", "小王", "大王"};
  for (int r = 3; r <= 17; ++r) EXPECT_EQ(RankName(r), expected[r - 3]);
  for (int r : {0, 1, 2, 18, 255, -1}) EXPECT_EQ(RankName(r), "");
}

TEST(SortRanksDescending, HighToLow) {
  std::vector<std::int16_t> r = {5, 14, 3, 14, 9};
  SortRanksDescending(r);
  EXPECT_EQ(r, (std::vector<std::int16_t>{14, 14, 9, 5, 3}));
  std::vector<std::int16_t> empty;
  SortRanksDescending(empty);
}

std::vector<HandSlot> Slots(const std::vector<CardCode>& cards) {
  std::vector<HandSlot> slots;
  for (std::size_t i = 0; i < cards.size(); ++i) slots.push_back({cards[i], std::int16_t(i)});
  return slots;
}

std::vector<CardCode> CardsOf(const std::vector<HandSlot>& slots) {
  std::vector<CardCode> out;
  for (const HandSlot& s : slots) out.push_back(s.card);
  return out;
}

TEST(SortHand, WildFirstPutsWildCardsBeforeTheJokers) {
  auto slots = Slots(Cards("2 SJ *9 3 BJ 2"));
  SortHandSlots(slots, true);
  auto cards = CardsOf(slots);
  ASSERT_EQ(cards.size(), 6u);
  EXPECT_TRUE(IsWild(cards[0]));
  EXPECT_EQ(RankOf(cards[1]), 17);
  EXPECT_EQ(RankOf(cards[2]), 16);
  EXPECT_EQ(RankOf(cards[3]), 15);
  EXPECT_EQ(RankOf(cards[4]), 15);
  EXPECT_EQ(RankOf(cards[5]), 3);
  // Within a rank the larger suit bit first; each slot keeps its picture element.
  EXPECT_GT(SuitBitOf(cards[3]), SuitBitOf(cards[4]));
  for (std::size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i].imageIndex, std::int16_t(i));
}

TEST(SortHand, PlainOrderPutsTheWildCardAmongItsRankBySuit) {
  // Natural 9s of suits 1 and 4, a wild 9 of suit 2.
  std::vector<CardCode> cards = {MakeCardCode(9, 1), MakeCardCode(15, 1), MakeCardCode(9, 2, true), MakeCardCode(9, 4),
                                 MakeCardCode(10, 1)};
  auto slots = Slots(cards);
  SortHandSlots(slots, false);
  auto sorted = CardsOf(slots);
  EXPECT_EQ(sorted, (std::vector<CardCode>{cards[1], cards[4], cards[3], cards[2], cards[0]}));
}

TEST(SortHand, CountZeroOrOneChangesNothing) {
  auto one = Slots(Cards("5"));
  auto before = CardsOf(one);
  int swaps = 0;
  SortHandSlots(one, true, [&](int, int) { ++swaps; });
  SortHandSlots(std::span<HandSlot>(), true, [&](int, int) { ++swaps; });
  EXPECT_EQ(CardsOf(one), before);
  EXPECT_EQ(swaps, 0);
}

TEST(SortHand, SwapHookSeesEveryExchange) {
  auto slots = Slots(Cards("3 4 5"));
  std::vector<std::pair<int, int>> swaps;
  SortHandSlots(slots, false, [&](int i, int j) { swaps.push_back({i, j}); });
  // Exchange sort on ascending input: (0,1) (0,2) (1,2).
  EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}));
}

TEST(GroupSortHand, FoursTriplesPairsSinglesEachHighFirst) {
  auto slots = Slots(Cards("3 K 7 7 5 5 5 A A 9 9 9 9"));
  GroupSortHandSlots(slots, false);
  std::vector<int> ranks;
  for (const HandSlot& s : slots) ranks.push_back(RankOf(s.card));
  EXPECT_EQ(ranks, (std::vector<int>{9, 9, 9, 9, 5, 5, 5, 14, 14, 7, 7, 13, 3}));
}

TEST(GroupSortHand, WildCardsLeadOnlyWhenWildFirst) {
  // Two wild queens and a natural queen: with wildFirst the wild ones count as ten and lead, and the
  // natural queen counts as a single.
  auto first = Slots(Cards("Q *Q 4 4 *Q 8"));
  GroupSortHandSlots(first, true);
  std::vector<int> ranks;
  std::vector<bool> wild;
  for (const HandSlot& s : first) {
    ranks.push_back(RankOf(s.card));
    wild.push_back(IsWild(s.card));
  }
  EXPECT_EQ(ranks, (std::vector<int>{12, 12, 4, 4, 12, 8}));
  EXPECT_EQ(wild, (std::vector<bool>{true, true, false, false, false, false}));
  // Without it the three queens are a triple.
  auto plain = Slots(Cards("Q *Q 4 4 *Q 8"));
  GroupSortHandSlots(plain, false);
  ranks.clear();
  for (const HandSlot& s : plain) ranks.push_back(RankOf(s.card));
  EXPECT_EQ(ranks, (std::vector<int>{12, 12, 12, 4, 4, 8}));
}

}  // namespace
}  // namespace zandorel
