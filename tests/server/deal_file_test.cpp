/*
 * Checks the text format for fixed deals: card names, reading one or more deals from a text, the
 * errors for incomplete or malformed input, and a table that hands those deals out round by round.
 * A deal is a block of keyed lines: wild, an optional first, seat0 to seat2 with 17 cards each,
 * and bottom with 3. Blank lines separate deals and # starts a comment. kDeal is the shared
 * example; the later tests append further deals to it or build broken texts from its seat and
 * bottom lines.
 */
#include "server/deal_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "server/table.h"
#include "received.h"

namespace zandorel::server {
namespace {

// A whole deal in the file's words: seat 0 gets the four twos, both jokers and a run of spades.
const char* const kDeal = R"(# the bomb-and-rocket deal
wild none
first 0
seat0 2S 2H 2C 2D SJ BJ 4S 5S 6S 7S 8S 9S 10S JS QS AS 3S
seat1 3D 4H 4C 4D 5H 5C 5D 6H 6C 6D 7H 7C 7D 8H 8C 8D 9H
seat2 9C 9D 10H 10C 10D JH JC JD QH QC QD KH KC KD AH AC AD
bottom 3H 3C KS
)";

TEST(DealFile, CardNamesInEitherCase) {
  struct Case {
    const char* name;
    int rank, suit, id;
  };
  // Ids run by rank, then by suit: id = (rank − 3) × 4 + suit position. For example JH is (11 − 3)
  // × 4 + 1 = 33 and 2D is (15 − 3) × 4 + 3 = 51. Suit bits are 1, 2, 4 and 8; the jokers follow
  // the twos as ranks 16 and 17, ids 52 and 53.
  const Case cases[] = {{"3S", 3, 1, 0},  {"3h", 3, 2, 1},   {"3C", 3, 4, 2},  {"3d", 3, 8, 3},  {"10S", 10, 1, 28},
                        {"jh", 11, 2, 33}, {"QC", 12, 4, 38}, {"KD", 13, 8, 43}, {"AS", 14, 1, 44}, {"2D", 15, 8, 51},
                        {"SJ", 16, 0, 52}, {"bj", 17, 1, 53}};
  for (const Case& c : cases) {
    // The second argument is the wild rank; 0 means none, which is what a deal read with "wild
    // none" gets.
    const auto card = ParseCardName(c.name, 0);
    ASSERT_TRUE(card) << c.name;
    EXPECT_EQ(RankOf(*card), c.rank) << c.name;
    EXPECT_EQ(SuitBitOf(*card), c.suit) << c.name;
    EXPECT_EQ(CardIdOf(*card), c.id) << c.name;
    EXPECT_FALSE(IsWild(*card)) << c.name;
  }
  // Refused: the empty string, a lone suit, ranks outside the deck, T for ten, a joker spelled JK,
  // trailing letters and a leading zero.
  for (const char* bad : {"", "S", "1S", "11S", "3X", "TS", "JK", "3SS", "03S"}) EXPECT_FALSE(ParseCardName(bad, 0)) << bad;
  EXPECT_TRUE(IsWild(*ParseCardName("9h", 9)));
  EXPECT_FALSE(IsWild(*ParseCardName("8h", 9)));
  EXPECT_FALSE(IsWild(*ParseCardName("BJ", 9))) << "jokers are never wild";
}

TEST(DealFile, ReadsEveryDealInOrder) {
  std::string error;
  // The second deal gives its lines in another order, ends one with a # comment and has no first
  // line.
  const std::string text = std::string(kDeal) + "\n\n" +
                           "wild 9  # a second deal, with wild nines and no first bidder\n"
                           "bottom 3H 3C KS\n"
                           "seat2 9C 9D 10H 10C 10D JH JC JD QH QC QD KH KC KD AH AC AD\n"
                           "seat1 3D 4H 4C 4D 5H 5C 5D 6H 6C 6D 7H 7C 7D 8H 8C 8D 9H\n"
                           "seat0 2S 2H 2C 2D SJ BJ 4S 5S 6S 7S 8S 9S 10S JS QS AS 3S\n";
  const auto deals = ParseDeals(text, error);
  ASSERT_TRUE(deals) << error;
  ASSERT_EQ(deals->size(), 2u);
  const Deal& first = (*deals)[0];
  EXPECT_EQ(first.wildRank, 0);
  EXPECT_EQ(first.firstBidder, 0);
  EXPECT_TRUE(first.wildCards.empty());
  EXPECT_EQ(first.wildCard, 0u);
  // Hands keep the order of the file rather than being sorted.
  EXPECT_EQ(first.hands[0][0], *ParseCardName("2S", 0)) << "the hand keeps the file's order";
  EXPECT_EQ(first.bottom[2], *ParseCardName("KS", 0));
  std::set<int> ids;
  for (const auto& hand : first.hands) {
    EXPECT_EQ(hand.size(), 17u);
    for (CardCode c : hand) ids.insert(CardIdOf(c));
  }
  for (CardCode c : first.bottom) ids.insert(CardIdOf(c));
  EXPECT_EQ(ids.size(), 54u);

  const Deal& second = (*deals)[1];
  EXPECT_EQ(second.wildRank, 9);
  // Without a first line the first bidder is −1.
  EXPECT_EQ(second.firstBidder, -1);
  ASSERT_EQ(second.wildCards.size(), 4u);
  // 9S has the lowest suit bit, so its id is the smallest among the nines.
  EXPECT_EQ(second.wildCard, *ParseCardName("9S", 9)) << "the first wild card in deck order is shown";
  for (CardCode c : second.wildCards) EXPECT_EQ(RankOf(c), 9);
  // 9H is the last card on the seat1 line.
  EXPECT_TRUE(IsWild(second.hands[1][16])) << "9H in seat 1";
}

TEST(DealFile, RefusesADealThatIsNotWhole) {
  const std::string seat0 = "seat0 2S 2H 2C 2D SJ BJ 4S 5S 6S 7S 8S 9S 10S JS QS AS 3S\n";
  const std::string seat1 = "seat1 3D 4H 4C 4D 5H 5C 5D 6H 6C 6D 7H 7C 7D 8H 8C 8D 9H\n";
  const std::string seat2 = "seat2 9C 9D 10H 10C 10D JH JC JD QH QC QD KH KC KD AH AC AD\n";
  const std::string bottom = "bottom 3H 3C KS\n";
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"", "no deal"},
      {"# nothing but a comment\n\n", "no deal"},
      {seat0 + seat1 + seat2 + bottom, "no wild line"},
      {"wild none\n" + seat0 + seat1 + bottom, "no seat2 line"},
      {"wild none\n" + seat0 + seat1 + seat2 + "bottom 3H 3C\n", "bottom has 2 cards, not 3"},
      {"wild none\n" + seat0 + seat1 + seat2 + "bottom 3H 3C 3S\n", "3S is dealt twice"},
      {"wild none\n" + seat0 + seat1 + seat2 + "bottom 3H 3C KX\n", "not a card: KX"},
      {"wild none\n" + seat0 + seat0 + seat1 + seat2 + bottom, "line 3: a second SEAT0 line"},
      {"wild 1\n" + seat0 + seat1 + seat2 + bottom, "line 1: wild takes one rank"},
      {"wild 9 10\n", "line 1: wild takes one rank"},
      {"wild none\nwild 9\n", "line 2: wild takes one rank"},
      {"wild none\nfirst 3\n", "line 2: first takes one seat index"},
      {"wild none\nfirst 0\nfirst 1\n", "line 3: first takes one seat index"},
      {"wild none\ndealer 0\n", "line 2: unknown key DEALER"},
      {"wild none\n" + seat0 + seat1 + seat2 + bottom + "\nwild none\n" + seat0, "deal starting at line 7: no seat1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDeals(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwant: " << c.error;
  }
}

TEST(DealFile, ATableHandsTheDealsOutInTurn) {
  std::string error;
  auto deals = ParseDeals(std::string(kDeal) + "\nwild 9\n" +
                              "seat0 3D 4H 4C 4D 5H 5C 5D 6H 6C 6D 7H 7C 7D 8H 8C 8D 9H\n"
                              "seat1 2S 2H 2C 2D SJ BJ 4S 5S 6S 7S 8S 9S 10S JS QS AS 3S\n"
                              "seat2 9C 9D 10H 10C 10D JH JC JD QH QC QD KH KC KD AH AC AD\n"
                              "bottom 3H 3C KS\nfirst 2\n",
                          error);
  ASSERT_TRUE(deals) << error;
  TableConfig config;
  config.botDelay = 1000;
  config.deals = *deals;
  Table table(1, config, 5);
  std::vector<Packet> got;
  // Only seat 1's packets are kept, to compare what that seat is told with its hand in the deal.
  table.Tap([&](int seat, const Packet& p) {
    if (seat == 1) got.push_back(p);
  });
  // Sorting both sides compares only which cards are in the hand, not the order the packet lists
  // them in; Hand(s) is checked against the file order separately.
  const auto sameCards = [](std::vector<CardCode> a, std::array<CardCode, 17> b) {
    std::vector<CardCode> bv(b.begin(), b.end());
    std::sort(a.begin(), a.end());
    std::sort(bv.begin(), bv.end());
    return a == bv;
  };
  // Three rounds over two deals: the deal index is round % 2, so round 2 takes the first deal
  // again.
  for (int round = 0; round < 3; ++round) {
    for (int s = 0; s < 3; ++s) {
      Profile p;
      p.account = "p" + std::to_string(s);
      p.wealth = 10000;
      // Players are seated once, but each round needs all three ready before a deal.
      if (round == 0) table.SeatHuman(s, p, 0);
      table.Ready(s, 0);
    }
    const Deal& deal = (*deals)[std::size_t(round % 2)];
    ASSERT_EQ(table.phase(), Phase::Bidding);
    EXPECT_EQ(table.Actor(), round % 2 == 0 ? 0 : 2) << "the deal names the first bidder";
    for (int s = 0; s < 3; ++s) EXPECT_EQ(table.Hand(s), deal.hands[std::size_t(s)]) << "round " << round;
    const auto dealt = testing::DecodeAll<sent::RoundStart>(got);
    // got accumulates across rounds, so after round r it holds r + 1 deals.
    ASSERT_EQ(dealt.size(), std::size_t(round + 1));
    EXPECT_TRUE(sameCards(deal.hands[1], dealt.back().hand)) << "the tap hears what seat 1 is told";
    // The second deal's wild 9 makes all four nines wild.
    EXPECT_EQ(dealt.back().wildCount, round % 2 == 0 ? 0 : 4);
    // Nobody bids: the round is thrown in and the next one takes the next deal.
    for (int i = 0; i < 3; ++i) table.Bid(table.Actor(), 0, 0);
    ASSERT_EQ(table.phase(), Phase::Waiting);
  }
}

}  // namespace
}  // namespace zandorel::server
