/*
 * Table-driven tests of the play classifier and the comparison of plays, with cards written as
 * text and turned into card codes by test::Cards. Each ClassifyCase passes a required pattern code
 * (0 when leading), the cards and a wild count to ClassifyPlay, then checks the returned pattern
 * set and every reading in the order the table was filled. Further tests probe the ten-row
 * ReadingTable: what is reported once it fills, how FindRunReadings appends after existing rows,
 * and the shape values RunShapeOf gives per code and card count. BeatsTable checks BeatsLastPlay
 * on rank lists and that it leaves both lists sorted high to low.
 */
#include "rules/classify.h"

#include <gtest/gtest.h>

#include "cards.h"

namespace zandorel {
namespace {

using test::Cards;
using test::Ranks;
using test::RanksOf;

// It is passed as the wild rank of WildRules; only cards written with a leading '*' carry the wild
// flag, so a plain "Q" stays natural.
constexpr int Q = 12;  // the wild rank of the cases below

// One expected table row: a pattern code and its ranks in play order, parsed later by test::Ranks.
struct Expected {
  int pattern;
  const char* ranks;
};

// One classification case; its PrintTo makes a failing case print its name rather than raw bytes.
struct ClassifyCase {
  const char* name;
  // The pattern code the play must match; 0 means leading, where any pattern may be read.
  int required;
  const char* cards;
  // The second WildRules field; "7 7 *Q *Q" is a soft bomb with 4 but a hard bomb of its own ranks
  // with 2.
  int wildCount;
  PatternSet result;
  // Expected rows in exact table order; empty when no reading is expected.
  std::vector<Expected> readings;
};void PrintTo(const ClassifyCase& k, std::ostream* os) { *os << k.name; }


// ORs PatternBit of each code into one set; the cases write a literal 0 for the empty set.
PatternSet Bits(std::initializer_list<int> codes) {
  PatternSet s = 0;
  for (int c : codes) s |= PatternBit(c);
  return s;
}

// Empty fixture; it only ties TEST_P to ClassifyCase parameters.
class ClassifyTable : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTable, ReadingsInOrder) {
  const ClassifyCase& k = GetParam();
  ReadingTable table;
  // A fresh table per case, so the row count starts from what ClassifyPlay writes.
  PatternSet got = ClassifyPlay(k.required, Cards(k.cards), WildRules{Q, k.wildCount}, table);
  EXPECT_EQ(got, k.result);
  // Asserted rather than expected, so the loop never reads rows past the count found.
  ASSERT_EQ(table.count, int(k.readings.size()));
  for (std::size_t i = 0; i < k.readings.size(); ++i) {
    EXPECT_EQ(table.rows[i].pattern, k.readings[i].pattern) << "reading " << i;
    // Both sides are bare ranks: RanksOf takes the reading's used ranks and Ranks drops wild
    // marks, so a wild queen read as a 5 compares as 5.
    EXPECT_EQ(RanksOf(table.rows[i]), Ranks(k.readings[i].ranks)) << "reading " << i;
  }
}

// Wild cards are queens (rank 12) throughout; "*Q" is a wild card, "Q" a natural queen.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyTable,
    ::testing::Values(
        ClassifyCase{"SingleWhenLeading", 0, "9", 4, Bits({Single}), {{Single, "9"}}},
        ClassifyCase{"WildSingleKeepsItsOwnRank", 1, "*Q", 4, Bits({Single}), {{Single, "Q"}}},
        ClassifyCase{"SingleAgainstPairIsNothing", 2, "9", 4, 0, {}},
        ClassifyCase{"NaturalPair", 0, "7 7", 4, Bits({Pair}), {{Pair, "7 7"}}},
        ClassifyCase{"TwoWildCardsPairAsThemselves", 2, "*Q *Q", 4, Bits({Pair}), {{Pair, "Q Q"}}},
        ClassifyCase{"WildCardPairsWithTheNaturalCard", 0, "5 *Q", 4, Bits({Pair}), {{Pair, "5 5"}}},
        ClassifyCase{"WildCardWithAJokerIsNothing", 0, "BJ *Q", 4, 0, {}},
        ClassifyCase{"WildCardWithOtherSingleAgainstSingleIsNothing", 1, "5 *Q", 4, 0, {}},
        ClassifyCase{"RocketWhateverIsRequired", 3, "SJ BJ", 4, Bits({Rocket}), {{Rocket, "SJ BJ"}}},
        ClassifyCase{"JokerAndTwoIsNothing", 0, "2 BJ", 0, 0, {}},
        ClassifyCase{"ThreeWildCardsAsATriple", 0, "*Q *Q *Q", 4, Bits({Triples}), {{Triples, "Q Q Q"}}},
        ClassifyCase{"NaturalTripleOfTwos", 5, "2 2 2", 0, Bits({Triples}), {{Triples, "2 2 2"}}},
        ClassifyCase{"ThreeWildCardsAgainstTripleWithSingleIsNothing", 6, "*Q *Q *Q", 4, 0, {}},
        ClassifyCase{"SoftBombOfFivesOnly", 0, "5 *Q *Q *Q", 4, Bits({SoftBomb}), {{SoftBomb, "5 5 5 5"}}},
        ClassifyCase{"SoftBombEvenAgainstTripleWithSingle", 6, "5 *Q *Q *Q", 4, Bits({SoftBomb}),
                     {{SoftBomb, "5 5 5 5"}}},
        ClassifyCase{"FourWildCardsOfFourAreAHardBombOfTheirRank", 0, "*Q *Q *Q *Q", 4, Bits({HardBomb}),
                     {{HardBomb, "Q Q Q Q"}}},
        ClassifyCase{"TwoSevensAndTwoWildCardsAreASoftBomb", 0, "7 7 *Q *Q", 4, Bits({SoftBomb}),
                     {{SoftBomb, "7 7 7 7"}}},
        ClassifyCase{"AllTheRoundsWildCardsMakeAHardBombOfOwnRanks", 0, "7 7 *Q *Q", 2, Bits({HardBomb}),
                     {{HardBomb, "7 7 Q Q"}}},
        ClassifyCase{"NaturalFourIsAHardBomb", 1, "9 9 9 9", 0, Bits({HardBomb}), {{HardBomb, "9 9 9 9"}}},
        ClassifyCase{"TwoWildCardsWithFiveAndEight", 0, "5 8 *Q *Q", 4, Bits({TriplesWithSingles}),
                     {{TriplesWithSingles, "5 5 5 8"}, {TriplesWithSingles, "8 8 8 5"}}},
        ClassifyCase{"ThreeWildCardsWithAPairOnlyAsTripleOfWildRank", 0, "6 6 *Q *Q *Q", 4,
                     Bits({TriplesWithPairs}), {{TriplesWithPairs, "Q Q Q 6 6"}}},
        ClassifyCase{"ThreeWildCardsWithTwoSinglesReadThreeWays", 0, "5 9 *Q *Q *Q", 4,
                     Bits({TriplesWithPairs, Straight}),
                     {{TriplesWithPairs, "5 5 5 9 9"}, {TriplesWithPairs, "9 9 9 5 5"}, {Straight, "5 6 7 8 9"}}},
        ClassifyCase{"FourWildCardsWithTwoSingles", 0, "5 9 *Q *Q *Q *Q", 4, Bits({FourWithTwoSingles, Straight}),
                     {{FourWithTwoSingles, "Q Q Q Q 5 9"}, {Straight, "4 5 6 7 8 9"}, {Straight, "5 6 7 8 9 10"}}},
        ClassifyCase{"FourWildCardsWithAPairSpareWildCardsBecomeLowWings", 0, "5 5 *Q *Q *Q *Q", 4,
                     Bits({FourWithTwoSingles, Triples, PairRun}),
                     {{FourWithTwoSingles, "5 5 5 5 3 4"},
                      {Triples, "4 4 4 5 5 5"},
                      {Triples, "5 5 5 6 6 6"},
                      {PairRun, "3 3 4 4 5 5"},
                      {PairRun, "4 4 5 5 6 6"},
                      {PairRun, "5 5 6 6 7 7"}}},
        ClassifyCase{"FourWildCardsTakeBothJokersAsSingleWings", 0, "SJ BJ *Q *Q *Q *Q", 4,
                     Bits({FourWithTwoSingles}), {{FourWithTwoSingles, "Q Q Q Q SJ BJ"}}},
        ClassifyCase{"FourWildCardsWithTwoPairs", 0, "5 5 9 9 *Q *Q *Q *Q", 4, Bits({FourWithTwoPairs}),
                     {{FourWithTwoPairs, "Q Q Q Q 5 5 9 9"}}},
        ClassifyCase{"StraightWithOneWildCard", 0, "3 4 6 7 *Q", 4, Bits({Straight}), {{Straight, "3 4 5 6 7"}}},
        ClassifyCase{"StraightToTheAce", 3, "10 J Q K A", 0, Bits({Straight}), {{Straight, "10 J Q K A"}}},
        ClassifyCase{"NoStraightThroughTheTwo", 0, "J Q K A 2", 0, 0, {}},
        ClassifyCase{"WingRankHoldingTwoCardsIsNoSingleWing", 0, "5 5 5 6 6 6 7 7", 0, 0, {}},
        ClassifyCase{"TwoTriplesWithSingles", 6, "5 5 5 6 6 6 9 K", 0, Bits({TriplesWithSingles}),
                     {{TriplesWithSingles, "5 5 5 6 6 6 9 K"}}},
        ClassifyCase{"JokerIsASingleWing", 0, "8 8 8 BJ", 0, Bits({TriplesWithSingles}),
                     {{TriplesWithSingles, "8 8 8 BJ"}}},
        ClassifyCase{"JokerPairIsNoPairWing", 0, "8 8 8 SJ BJ", 0, 0, {}},
        ClassifyCase{"LoneTripleOfTwosWithASingle", 6, "2 2 2 4", 0, Bits({TriplesWithSingles}),
                     {{TriplesWithSingles, "2 2 2 4"}}},
        ClassifyCase{"RunOfTriplesUpToTheAce", 0, "K K K A A A", 0, Bits({Triples}), {{Triples, "K K K A A A"}}},
        ClassifyCase{"NoRunOfTriplesThroughTheTwo", 0, "K K K A A A 2 2 2", 0, 0, {}},
        ClassifyCase{"PairRun", 4, "3 3 4 4 5 5", 0, Bits({PairRun}), {{PairRun, "3 3 4 4 5 5"}}},
        ClassifyCase{"PairRunRequiredButStraightGiven", 4, "3 4 5 6 7 8", 0, 0, {}},
        ClassifyCase{"FourWithTwoNaturalPairs", 9, "7 7 7 7 3 3 K K", 0, Bits({FourWithTwoPairs}),
                     {{FourWithTwoPairs, "7 7 7 7 3 3 K K"}}}),
    test::CaseName{});

// The big joker with three wild queens reads as a triple of each rank from 3 up with the joker as
// wing, and the ten rows run out at rank 12. With the table full the call reports no pattern,
// although ten readings were written.
TEST(ClassifyPlay, ThreeWildCardsWithTheBigJokerFillTheTableAndGiveNothing) {
  ReadingTable table;
  EXPECT_EQ(ClassifyPlay(0, Cards("BJ *Q *Q *Q"), WildRules{Q, 4}, table), 0);
  ASSERT_EQ(table.count, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(table.rows[i].pattern, TriplesWithSingles);
    // Row i holds the triple at 3 + i, e.g. row 0 is 3 3 3 BJ and row 9 is 12 12 12 BJ.
    EXPECT_EQ(RanksOf(table.rows[i]), (std::vector<std::int16_t>{std::int16_t(3 + i), std::int16_t(3 + i),
                                                                std::int16_t(3 + i), 17}));
  }
}

// Four wild cards and a nine fill the table while the triple-with-pair readings are still being
// listed, and the result is 0.
TEST(ClassifyPlay, FourWildCardsWithANineGiveNothing) {
  // The table fills with triples and a pair; the straight is still to be tried.
  ReadingTable table;
  EXPECT_EQ(ClassifyPlay(0, Cards("9 *Q *Q *Q *Q"), WildRules{Q, 4}, table), 0);
  EXPECT_EQ(table.count, 10);
  EXPECT_EQ(table.rows[0].pattern, TriplesWithPairs);
  // Rows 0 to 5 put the triple at 3 through 8 with the nine doubled as the pair; row 6 is the
  // first with the triple at 9.
  EXPECT_EQ(RanksOf(table.rows[0]), Ranks("3 3 3 9 9"));
  // With the triple at the nine, the spare wild cards become the lowest pair.
  EXPECT_EQ(RanksOf(table.rows[6]), Ranks("9 9 9 3 3"));
}

TEST(ClassifyPlay, TableFullOnTheLastCodeKeepsTheEarlierPatterns) {
  // Leading with 4 6 7 and five wild cards: the pair runs come before the straights, and the table
  // fills on the straights, the last code tried, so the set found so far stands with ten readings.
  ReadingTable table;
  // Wild count 5 matches the five wild cards in the set.
  PatternSet got = ClassifyPlay(0, Cards("4 6 8 *Q *Q *Q *Q *Q"), WildRules{Q, 5}, table);
  EXPECT_EQ(table.count, 10);
  EXPECT_NE(got, 0);
  // The straight bit stays clear even though straight readings are what filled the table.
  EXPECT_FALSE(got & PatternBit(Straight));
}

TEST(ClassifyPlay, EmptyOrOversizedSetIsNothing) {
  ReadingTable table;
  // Preset so the test shows that empty input resets the count to 0.
  table.count = 3;
  EXPECT_EQ(ClassifyPlay(0, {}, WildRules{Q, 4}, table), 0);
  EXPECT_EQ(table.count, 0);
  // Twenty-one copies of one card still give no pattern.
  std::vector<CardCode> many(21, MakeCardCode(5, 1));
  EXPECT_EQ(ClassifyPlay(0, many, WildRules{Q, 4}, table), 0);
}

// Arguments are code, group, wing size, units, highest core rank, counts and table; here one
// triple with one single wing up to rank 15.
TEST(FindRunReadings, StopsAtTenAndSaysNothingFound) {
  RankCounts c = CountRanks(Cards("BJ *Q *Q *Q"));
  const RankCounts before = c;
  ReadingTable table;
  // False with ten rows written: filling the table counts as finding nothing.
  EXPECT_FALSE(FindRunReadings(TriplesWithSingles, 3, 1, 1, 15, c, table));
  EXPECT_EQ(table.count, 10);
  // The counts handed in are the same afterwards, so a search leaves no cards borrowed from them.
  EXPECT_EQ(c, before);
}

// With one row already taken, the found straight lands in row 1 and the count goes from 1 to 2.
TEST(FindRunReadings, AppendsAfterWhatIsThere) {
  ReadingTable table;
  table.count = 1;
  // Five units of group 1 make a five-card straight, capped at the ace, rank 14.
  EXPECT_TRUE(FindRunReadings(Straight, 1, 0, 5, 14, CountRanks(Cards("3 4 5 6 7")), table));
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(RanksOf(table.rows[1]), Ranks("3 4 5 6 7"));
}

// A zero card count gives the shape of one unit; the highest core rank drops to 14 once a run has
// two or more units, e.g. code 5 with 3 cards tops at 15 but with 6 cards at 14.
TEST(RunShapeOf, UnitParameters) {
  struct Case { int code, cards, group, wingSize, wingsPerGroup, highest; };
  for (Case k : {Case{1, 1, 1, 0, 0, 17}, Case{2, 2, 2, 0, 0, 15}, Case{3, 7, 1, 0, 0, 14}, Case{4, 6, 2, 0, 0, 14},
                 Case{5, 3, 3, 0, 0, 15}, Case{5, 6, 3, 0, 0, 14}, Case{6, 4, 3, 1, 1, 15}, Case{6, 8, 3, 1, 1, 14},
                 Case{7, 5, 3, 2, 1, 15}, Case{7, 10, 3, 2, 1, 14}, Case{8, 6, 4, 1, 2, 15}, Case{9, 8, 4, 2, 2, 15},
                 Case{10, 4, 4, 0, 0, 15}, Case{11, 4, 4, 0, 0, 15}}) {
    RunShape s = RunShapeOf(k.code, k.cards);
    EXPECT_EQ(s.group, k.group) << k.code;
    EXPECT_EQ(s.wingSize, k.wingSize) << k.code;
    EXPECT_EQ(s.wingsPerGroup, k.wingsPerGroup) << k.code;
    EXPECT_EQ(s.highestCore, k.highest) << k.code;
  }
  // Code 12 has no run shape, shown by a group of 0.
  EXPECT_EQ(RunShapeOf(12, 2).group, 0);
}

// One comparison: the new play's code and ranks against the last play's; beats is the expected
// answer.
struct BeatsCase {
  const char* name;
  int newCode;
  const char* newRanks;
  int lastCode;
  const char* lastRanks;
  bool beats;
};void PrintTo(const BeatsCase& k, std::ostream* os) { *os << k.name; }


class BeatsTable : public ::testing::TestWithParam<BeatsCase> {};

TEST_P(BeatsTable, Compare) {
  const BeatsCase& k = GetParam();
  // Local copies, because BeatsLastPlay reorders the vectors it is given.
  auto a = Ranks(k.newRanks), b = Ranks(k.lastRanks);
  EXPECT_EQ(BeatsLastPlay(a, k.newCode, b, k.lastCode), k.beats);
  // Both lists are left sorted from high to low.
  EXPECT_TRUE(std::is_sorted(a.rbegin(), a.rend()));
  EXPECT_TRUE(std::is_sorted(b.rbegin(), b.rend()));
}

// Besides equal-pattern comparisons the cases cover bombs and the rocket against other codes, and
// code 13, which never beats.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeatsTable,
    ::testing::Values(
        BeatsCase{"HigherSingle", Single, "2", Single, "A", true},
        BeatsCase{"EqualSingle", Single, "A", Single, "A", false},
        BeatsCase{"BigJokerOverSmall", Single, "BJ", Single, "SJ", true},
        BeatsCase{"TriplesWithSinglesByTheTriple", TriplesWithSingles, "3 3 3 4 4 4 5 6", TriplesWithSingles,
                  "8 8 8 9 9 9 3 4", false},
        BeatsCase{"TriplesWithSinglesHigherTriple", TriplesWithSingles, "8 8 8 9 9 9 3 4", TriplesWithSingles,
                  "3 3 3 4 4 4 A 2", true},
        BeatsCase{"TriplesWithPairsWingsDoNotCount", TriplesWithPairs, "6 6 6 3 3", TriplesWithPairs,
                  "5 5 5 A A", true},
        BeatsCase{"FourWithSinglesByTheFour", FourWithTwoSingles, "9 9 9 9 3 4", FourWithTwoSingles,
                  "8 8 8 8 A 2", true},
        BeatsCase{"FourWithPairsByTheFour", FourWithTwoPairs, "5 5 5 5 A A K K", FourWithTwoPairs,
                  "6 6 6 6 3 3 4 4", false},
        BeatsCase{"SoftBombOfAcesNotOverHardBombOfThrees", SoftBomb, "A A A A", HardBomb, "3 3 3 3", false},
        BeatsCase{"HardBombOverSoftBomb", HardBomb, "3 3 3 3", SoftBomb, "A A A A", true},
        BeatsCase{"HigherSoftBomb", SoftBomb, "9 9 9 9", SoftBomb, "8 8 8 8", true},
        BeatsCase{"BombOverLongStraight", SoftBomb, "3 3 3 3", Straight, "3 4 5 6 7 8 9 10 J Q K A", true},
        BeatsCase{"StraightOfSixNotOverFive", Straight, "9 10 J Q K A", Straight, "3 4 5 6 7", false},
        BeatsCase{"LongerStraightSameCount", Straight, "4 5 6 7 8", Straight, "3 4 5 6 7", true},
        BeatsCase{"PairNotOverSingle", Pair, "2 2", Single, "3", false},
        BeatsCase{"RocketOverHardBomb", Rocket, "SJ BJ", HardBomb, "2 2 2 2", true},
        BeatsCase{"HardBombNotOverRocket", HardBomb, "2 2 2 2", Rocket, "SJ BJ", false},
        BeatsCase{"RocketNotOverRocket", Rocket, "SJ BJ", Rocket, "SJ BJ", false},
        BeatsCase{"UnknownCodeNeverBeats", 13, "5", 13, "4", false}),
    test::CaseName{});

// The Reading overload compares copies, so the caller's ranks keep their play order, triple first
// then wing.
TEST(BeatsLastPlay, ReadingCopiesLeaveTheCallersOrder) {
  Reading mine = test::MakeReading(TriplesWithSingles, "5 5 5 8");
  Reading last = test::MakeReading(TriplesWithSingles, "3 3 3 K");
  EXPECT_TRUE(BeatsLastPlay(mine, last));
  EXPECT_EQ(RanksOf(mine), Ranks("5 5 5 8"));
}

}  // namespace
}  // namespace zandorel
