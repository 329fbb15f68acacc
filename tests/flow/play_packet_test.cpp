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

// The Play message a packet carries; empty when it does not decode.
std::optional<wire::from_client::Play> PlayOf(const Packet& p) {
  auto play = wire::Decode<wire::from_client::Play>(p);
  return play ? std::optional(*play) : std::nullopt;
}

TEST(BuildPlayPacket, ChosenReadingOfTwoWildCardsWithFiveAndEight) {
  // Wild queens of suits 1 and 2, ids 3 and 4; the natural 5 (id 1) and 8 (id 2).
  auto cards = Cards("5 8 *Q *Q");
  Selection sel = MakeSelection(Slots(cards));
  wire::from_client::Play expected;
  expected.seatMask = 2;
  expected.wildCount = 2;
  expected.count = 4;
  expected.pattern = TriplesWithSingles;
  expected.cardIds = {2, 3, 4, 1};  // the 8, a wild card, the other wild card and the 5
  // What each wild card stands for, its suit bit, own rank, wild flag and id.
  expected.wilds[0] = {8, 1, 12, 1, 3};
  expected.wilds[1] = {8, 2, 12, 1, 4};
  EXPECT_EQ(PlayOf(BuildPlayPacket(MakeReading(TriplesWithSingles, "8 8 8 5"), sel, 2)), expected);
}

TEST(BuildPlayPacket, WildPairAsThemselvesCarriesTheirOwnRank) {
  auto cards = Cards("*Q *Q");
  auto play = PlayOf(BuildPlayPacket(MakeReading(Pair, "Q Q"), MakeSelection(Slots(cards)), 4));
  ASSERT_TRUE(play);
  EXPECT_EQ(play->wildCount, 2);
  EXPECT_EQ(play->cardIds[0], 1);
  EXPECT_EQ(play->cardIds[1], 2);
  EXPECT_EQ(play->wilds[0], (wire::from_client::WildRecord{12, 1, 12, 1, 1}));
  EXPECT_EQ(play->wilds[1], (wire::from_client::WildRecord{12, 2, 12, 1, 2}));
}

TEST(BuildPlayPacket, NaturalPlayHasNoWildRecords) {
  auto cards = Cards("9 9 9 9");
  auto play = PlayOf(BuildPlayPacket(MakeReading(HardBomb, "9 9 9 9"), MakeSelection(Slots(cards)), 1));
  ASSERT_TRUE(play);
  EXPECT_EQ(play->wildCount, 0);
  EXPECT_EQ(play->count, 4);
  EXPECT_EQ(play->pattern, HardBomb);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(play->cardIds[std::size_t(i)], i + 1);
  EXPECT_EQ(play->wilds, (wire::from_client::Play{}.wilds));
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
