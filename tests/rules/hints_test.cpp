/*
 * Tests of the hint search, with Q as the wild rank and a star marking a wild card. A table of
 * cases checks that BuildHints proposes each expected play, in order, against a last play.
 * Separate tests cover the cap on searched proposals before the rocket, four wild cards read as a
 * hard bomb, and FindHintPlays appending to a table already in use. A second table checks the bit
 * mask of hand slots that PickHintSlots picks for a proposal.
 */
#include "rules/hints.h"

#include <gtest/gtest.h>

#include "cards.h"

namespace zandorel {
namespace {

using test::Cards;
using test::Ranks;
using test::RanksOf;

constexpr int Q = 12;  // the wild rank of the cases below

// One expected row of the hint table: its pattern and its ranks as text for Ranks.
struct Proposal {
  int pattern;
  const char* ranks;
};

// The last play to beat, the hand as card text, and every proposal expected, in table order;
// PrintTo makes the test name show only `name`.
struct HintCase {
  const char* name;
  int lastPattern;
  const char* lastRanks;
  const char* hand;
  std::vector<Proposal> proposals;
};void PrintTo(const HintCase& k, std::ostream* os) { *os << k.name; }


class HintTableCases : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintTableCases, ProposalsInOrder) {
  const HintCase& k = GetParam();
  HintTable table;
  // Rows are compared by index, so a proposal found in a different order fails even when the set
  // of proposals matches.
  BuildHints(k.lastPattern, Ranks(k.lastRanks), CountRanks(Cards(k.hand)), Q, table);
  // ASSERT rather than EXPECT, so the loop below never reads rows beyond the table's count.
  ASSERT_EQ(table.count, int(k.proposals.size()));
  for (std::size_t i = 0; i < k.proposals.size(); ++i) {
    EXPECT_EQ(table.rows[i].pattern, k.proposals[i].pattern) << "proposal " << i;
    EXPECT_EQ(RanksOf(table.rows[i]), Ranks(k.proposals[i].ranks)) << "proposal " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintTableCases,
    ::testing::Values(
        HintCase{"SinglesAboveTheTen", Single, "10", "3 7 J J A BJ", {{Single, "J"}, {Single, "A"}, {Single, "BJ"}}},
        HintCase{"PairFromANaturalAndAWildCardThenTheWildPair", Pair, "5 5", "9 *Q *Q",
                 {{Pair, "9 9"}, {Pair, "Q Q"}}},
        HintCase{"ThreeWildCardsMakeASoftBombInsteadOfTheirPair", Pair, "5 5", "9 *Q *Q *Q",
                 {{Pair, "9 9"}, {SoftBomb, "9 9 9 9"}}},
        HintCase{"NothingAfterTheRocket", Rocket, "SJ BJ", "SJ BJ 2 2 2 2", {}},
        HintCase{"OnlyHigherHardBombsAfterAHardBomb", HardBomb, "7 7 7 7", "9 9 9 9 4 *Q *Q *Q",
                 {{HardBomb, "9 9 9 9"}}},
        HintCase{"AfterASoftBombHigherSoftBombsThenEveryHardBombThenTheRocket", SoftBomb, "6 6 6 6",
                 "5 8 8 8 4 4 4 4 *Q SJ BJ",
                 {{SoftBomb, "8 8 8 8"}, {HardBomb, "4 4 4 4"}, {Rocket, "SJ BJ"}}},
        HintCase{"FourOfAKindKeepsItsFourthAsTheWing", TriplesWithSingles, "3 3 3 4", "5 5 5 5 9",
                 {{TriplesWithSingles, "5 5 5 5"}, {HardBomb, "5 5 5 5"}}},
        HintCase{"PairWingFromALoneCardAndAWildCard", TriplesWithPairs, "3 3 3 4 4", "8 8 8 K *Q",
                 {{TriplesWithPairs, "8 8 8 K K"}, {SoftBomb, "8 8 8 8"}}},
        HintCase{"StraightsByRisingStart", Straight, "3 4 5 6 7", "4 5 6 7 8 9 *Q",
                 {{Straight, "4 5 6 7 8"}, {Straight, "5 6 7 8 9"}, {Straight, "6 7 8 9 10"}}},
        HintCase{"WildCardsFillMissingSingleWings", FourWithTwoSingles, "3 3 3 3 5 6", "9 9 9 9 *Q *Q",
                 {{FourWithTwoSingles, "9 9 9 9 3 4"}, {HardBomb, "9 9 9 9"}}},
        HintCase{"TooFewCardsSearchesNothingOfThatPattern", Straight, "3 4 5 6 7", "8 9 10 J", {}}),
    test::CaseName{});

TEST(BuildHints, TwentyOneFromTheSearchesThenTheRocket) {
  // Thirteen singles above a 3, eleven soft bombs with the four wild cards, a hard bomb of the wild
  // cards themselves: the searches stop at 21 and the rocket comes last.
  HintTable table;
  BuildHints(Single, Ranks("3"), CountRanks(Cards("4 5 6 7 8 9 10 J K A 2 SJ BJ *Q *Q *Q *Q")), Q, table);
  // 21 rows from the searches plus one rocket row appended after the limit makes 22.
  ASSERT_EQ(table.count, 22);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(table.rows[i].pattern, Single) << i;
  // Rows 13 to 20 are the eight soft bombs the limit leaves room for, rising from rank 4: row 13
  // is rank 4, row 20 is rank 11.
  for (int i = 13; i < 21; ++i) {
    EXPECT_EQ(table.rows[i].pattern, SoftBomb) << i;
    EXPECT_EQ(table.rows[i].ranks[0], 4 + (i - 13)) << i;
  }
  EXPECT_EQ(table.rows[21].pattern, Rocket);
  EXPECT_EQ(RanksOf(table.rows[21]), Ranks("SJ BJ"));
}

TEST(BuildHints, FourWildCardsAsThemselvesAreAHardBomb) {
  HintTable table;
  // Against a soft bomb of aces the lone 3 gives no proposal here; the four wild cards, taken as
  // their own rank Q, are the one row expected.
  BuildHints(SoftBomb, Ranks("A A A A"), CountRanks(Cards("3 *Q *Q *Q *Q")), Q, table);
  ASSERT_EQ(table.count, 1);
  EXPECT_EQ(table.rows[0].pattern, HardBomb);
  EXPECT_EQ(RanksOf(table.rows[0]), Ranks("Q Q Q Q"));
}

TEST(FindHintPlays, AppendsAfterWhatIsThere) {
  HintTable table;
  table.count = 2;
  // Searches singles with one card, one unit, starts 10 to 17 and no wild rank; the J (rank 11) is
  // found and written at index 2, after the two preset rows.
  FindHintPlays(Single, 1, 1, 0, 1, 10, 17, CountRanks(Cards("J")), 0, table);
  EXPECT_EQ(table.count, 3);
  EXPECT_EQ(RanksOf(table.rows[2]), Ranks("J"));
}

// Slot indexes follow the card order of the text, so bit i of a pick mask means the i-th card
// written.
std::vector<HandSlot> Hand(const std::string& text) {
  std::vector<HandSlot> slots;
  for (CardCode c : Cards(text)) slots.push_back({c, std::int16_t(slots.size())});
  return slots;
}

struct PickCase {
  const char* name;
  const char* hand;
  const char* ranks;
  // `slots` is the expected mask; bit 0 is the first card of `hand`.
  std::uint32_t slots;
};void PrintTo(const PickCase& k, std::ostream* os) { *os << k.name; }


class PickTable : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickTable, Slots) {
  const PickCase& k = GetParam();
  auto ranks = Ranks(k.ranks);
  EXPECT_EQ(PickHintSlots(ranks, Hand(k.hand)), k.slots);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickTable,
    ::testing::Values(PickCase{"FirstSlotsOfEachRank", "BJ A J J 7 3", "J", 0b000100},
                      PickCase{"SecondCardOfARank", "K J J 3", "J J", 0b0110},
                      PickCase{"MissingRankTakesTheFirstWildCard", "*Q *Q 9", "9 9", 0b101},
                      PickCase{"WildCardsFoundByTheirOwnRankCount", "*Q *Q 9", "Q Q", 0b011},
                      PickCase{"WildCardTakenCountsForTheFallback", "*Q *Q 9 5", "Q 9 9", 0b111},
                      PickCase{"FallbackPastTheHandTakesNothing", "5", "5 7 7", 0b1}),
    test::CaseName{});

}  // namespace
}  // namespace zandorel
