/*
 * Tests CheckPlay, which rules on a claimed play against the cards really held, the round's wild
 * rules and the reading of the play to beat, and also tests RemoveCards and ClaimFor. Claim builds
 * a claim from card ids and (id, stands-for) pairs, and Last builds a previous play from a pattern
 * and its ranks. A table of named cases fixes which claims are accepted. Further tests check what
 * an accepted play carries and which cards ClaimFor picks from the hand.
 */
#include "server/play_check.h"

#include <gtest/gtest.h>

namespace zandorel::server {
namespace {

// Rank 9 is wild this round; the hand holds two of its wild cards.
const WildRules kWild{9, 4};
// Claims below name these cards by the ids 0 to 8 given as the last argument, so id 40 names no
// card in this hand.
const std::vector<CardCode> kHand = {
    MakeCardCode(5, 1, false, 0), MakeCardCode(5, 2, false, 1), MakeCardCode(7, 1, false, 2),
    MakeCardCode(9, 1, true, 3),  MakeCardCode(9, 2, true, 4),  MakeCardCode(8, 4, false, 5),
    MakeCardCode(6, 8, false, 6), MakeCardCode(4, 1, false, 7), MakeCardCode(rank::BigJoker, 1, false, 8),
};

// Splits each (id, standsFor) pair across the two parallel vectors, so index i of wildIds matches
// index i of wildRanks.
PlayClaim Claim(int pattern, std::vector<int> ids, std::vector<std::pair<int, int>> wilds = {}) {
  PlayClaim c;
  c.pattern = pattern;
  c.ids = std::move(ids);
  for (auto [id, standsFor] : wilds) {
    c.wildIds.push_back(id);
    c.wildRanks.push_back(standsFor);
  }
  return c;
}

// count is the number of ranks given, and the ranks are copied into the front of the fixed array.
Reading Last(int pattern, std::vector<std::int16_t> ranks) {
  Reading r;
  r.pattern = static_cast<std::int16_t>(pattern);
  r.count = static_cast<std::int16_t>(ranks.size());
  std::copy(ranks.begin(), ranks.end(), r.ranks.begin());
  return r;
}

TEST(PlayCheck, RulesOnClaimsAgainstTheRealHand) {
  const Reading straight37 = Last(Straight, {3, 4, 5, 6, 7});
  const Reading pair6 = Last(Pair, {6, 6});
  struct Case {
    const char* name;
    PlayClaim claim;
    const Reading* last;
    bool accepted;
  };
  // A null last means the claim leads, and otherwise it must beat that reading. The wild cases
  // test one rule each: a wild record must name a wild card in the claim, the rank it stands for
  // must complete the pattern and may not be a joker's, every wild card played needs a record, and
  // a natural card may not have one. A pass is refused even after a previous play.
  const Case cases[] = {
      {"natural pair", Claim(Pair, {0, 1}), nullptr, true},
      {"wild card making a pair", Claim(Pair, {0, 3}, {{3, 5}}), nullptr, true},
      {"wild card claimed for another rank", Claim(Pair, {0, 3}, {{3, 6}}), nullptr, false},
      {"wild record naming another card", Claim(Pair, {0, 3}, {{4, 5}}), nullptr, false},
      {"wild card without its record", Claim(Pair, {0, 3}), nullptr, false},
      {"record for a natural card", Claim(Pair, {0, 1}, {{1, 5}}), nullptr, false},
      {"wild card standing for a joker", Claim(Pair, {8, 3}, {{3, 17}}), nullptr, false},
      {"card not in the hand", Claim(Single, {40}), nullptr, false},
      {"card named twice", Claim(Pair, {0, 0}), nullptr, false},
      {"straight led", Claim(Straight, {7, 0, 6, 2, 5}), nullptr, true},
      {"straight beats a lower straight", Claim(Straight, {7, 0, 6, 2, 5}), &straight37, true},
      {"straight with a wild gap", Claim(Straight, {0, 6, 2, 5, 3}, {{3, 9}}), &straight37, true},
      {"pattern the cards do not form", Claim(Straight, {0, 1, 2, 5, 6}), nullptr, false},
      {"pair that does not beat", Claim(Pair, {0, 1}), &pair6, false},
      {"wild pair beats natural sixes", Claim(Pair, {3, 4}, {{3, 9}, {4, 9}}), &pair6, true},
      {"pass", [] { PlayClaim p; p.pass = true; return p; }(), &pair6, false},
  };
  for (const Case& c : cases) {
    const auto play = CheckPlay(kHand, c.claim, kWild, c.last);
    EXPECT_EQ(play.has_value(), c.accepted) << c.name;
  }
}

TEST(PlayCheck, AcceptedPlayCarriesWhatEachWildCardStandsFor) {
  // Card 3 is second in the claim and must also be second in the accepted cards, recorded as
  // standing for rank 5.
  const auto play = CheckPlay(kHand, Claim(Pair, {0, 3}, {{3, 5}}), kWild, nullptr);
  ASSERT_TRUE(play);
  ASSERT_EQ(play->cards.size(), 2u);
  EXPECT_EQ(play->cards[1].card, kHand[3]);
  EXPECT_EQ(play->cards[1].standsFor, 5);
  EXPECT_EQ(play->reading.pattern, Pair);

  // RemoveCards works on a copy here; taking out the two played cards leaves seven of the nine.
  std::vector<CardCode> hand = kHand;
  RemoveCards(hand, play->cards);
  EXPECT_EQ(hand.size(), kHand.size() - 2);
}

TEST(PlayCheck, ClaimForPrefersNaturalCardsThenWildOnes) {
  const std::array<std::int16_t, 3> ranks{5, 5, 5};
  // The hand has only two natural 5s (ids 0 and 1), so the third 5 is filled by wild card 3, which
  // is recorded as standing for 5.
  const auto claim = ClaimFor(kHand, Triples, ranks);
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->ids, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(claim->wildIds, std::vector<int>{3});
  EXPECT_EQ(claim->wildRanks, std::vector<int>{5});
  const std::array<std::int16_t, 4> tooMany{5, 5, 5, 5};
  // Four 5s succeed as a SoftBomb by using both wild cards; three 3s would need three wild cards
  // and fail.
  const auto four = ClaimFor(kHand, SoftBomb, tooMany);
  ASSERT_TRUE(four);
  EXPECT_FALSE(ClaimFor(kHand, Triples, std::array<std::int16_t, 3>{3, 3, 3})) << "no 3s and only two wild cards";
}

}  // namespace
}  // namespace zandorel::server
