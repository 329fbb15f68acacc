#include "flow/play_packet.h"

#include <gtest/gtest.h>

#include "rules/cards.h"

namespace zandorel {
namespace {

using test::Cards;
using test::MakeReading;

std::vector<HandSlot> Slots(const std::vector<CardCode>& cards) {
  std::vector<HandSlot> slots;
  for (CardCode c : cards) slots.push_back({c, std::int16_t(10 + slots.size())});
  return slots;
}

TEST(MakeSelection, NaturalCardsFirstThenWildCardsEachInHandOrder) {
  auto cards = Cards("*Q 8 *Q 5");
  Selection sel = MakeSelection(Slots(cards));
  ASSERT_EQ(sel.count, 4);
  EXPECT_EQ(sel.wildCount, 2);
  EXPECT_EQ(sel.cards[0], cards[1]);
  EXPECT_EQ(sel.cards[1], cards[3]);
  EXPECT_EQ(sel.cards[2], cards[0]);
  EXPECT_EQ(sel.cards[3], cards[2]);
  EXPECT_EQ(sel.imageIndex[0], 11);
  EXPECT_EQ(sel.imageIndex[2], 10);
}

TEST(BuildPlayPacket, ChosenReadingOfTwoWildCardsWithFiveAndEight) {
  // Wild queens of suits 1 and 2, ids 3 and 4; the natural 5 (id 1) and 8 (id 2).
  auto cards = Cards("5 8 *Q *Q");
  Selection sel = MakeSelection(Slots(cards));
  Packet p = BuildPlayPacket(MakeReading(TriplesWithSingles, "8 8 8 5"), sel, 2);
  EXPECT_EQ(p[3], 7);
  EXPECT_EQ(p[6], 2);
  EXPECT_EQ(p[15], 2);
  EXPECT_EQ(p[16], 2);
  EXPECT_EQ(p[17], 4);
  EXPECT_EQ(p[18], 6);
  EXPECT_EQ(p[19], 0);
  // The 8, a wild card, the other wild card and the 5.
  EXPECT_EQ(p[20], 2);
  EXPECT_EQ(p[21], 3);
  EXPECT_EQ(p[22], 4);
  EXPECT_EQ(p[23], 1);
  EXPECT_EQ(p[24], 0);
  // Two wild records: what they stand for over their suit bit, own rank, wild flag, id.
  const std::uint8_t records[8] = {8 * 16 + 1, 12, 1, 3, 8 * 16 + 2, 12, 1, 4};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[40 + i], records[i]) << i;
  for (std::size_t i = 48; i < kPacketSize; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST(BuildPlayPacket, WildPairAsThemselvesCarriesTheirOwnRank) {
  auto cards = Cards("*Q *Q");
  Packet p = BuildPlayPacket(MakeReading(Pair, "Q Q"), MakeSelection(Slots(cards)), 4);
  EXPECT_EQ(p[16], 2);
  EXPECT_EQ(p[20], 1);
  EXPECT_EQ(p[21], 2);
  EXPECT_EQ(p[40], 12 * 16 + 1);
  EXPECT_EQ(p[44], 12 * 16 + 2);
  EXPECT_EQ(p[41], 12);
  EXPECT_EQ(p[47], 2);
}

TEST(BuildPlayPacket, NaturalPlayHasNoWildRecords) {
  auto cards = Cards("9 9 9 9");
  Packet p = BuildPlayPacket(MakeReading(HardBomb, "9 9 9 9"), MakeSelection(Slots(cards)), 1);
  EXPECT_EQ(p[16], 0);
  EXPECT_EQ(p[17], 4);
  EXPECT_EQ(p[18], 11);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[20 + i], i + 1);
  for (int i = 40; i < 56; ++i) EXPECT_EQ(p[i], 0);
}

TEST(AssignCards, NaturalCardOfTheWildRankBeforeTheWildCards) {
  // A natural queen and two wild queens read as a triple of queens with a 5: the natural queen is
  // found first by its rank, then the wild ones.
  auto cards = Cards("Q 5 *Q *Q");
  Selection sel = MakeSelection(Slots(cards));
  auto a = AssignCards(MakeReading(TriplesWithSingles, "Q Q Q 5"), sel);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(a[2], 3);
  EXPECT_EQ(a[3], 1);
  EXPECT_EQ(a[4], -1);
}

}  // namespace
}  // namespace zandorel
