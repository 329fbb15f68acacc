// What the server makes of a client's Play, and the messages it builds from its own records.
#include "server/messages.h"

#include <gtest/gtest.h>

#include "rules/classify.h"

namespace zandorel::server {
namespace {

// SeatInfoOf copies the receiver mask 2, seat mask 4 and ready flag as given, and derives the
// level name from the profile's 2500 points.
TEST(Messages, SeatInfoCarriesTheProfileWithItsLevelAndOnlyWhatTheFieldsCanHold) {
  Profile pr;
  pr.account = "alice";
  pr.nickname = "小明abc";
  pr.face = "w3";
  pr.sex = 0;
  pr.region = "北京x";  // the single-byte x cannot travel in a double-byte field
  pr.points = 2500;
  pr.credit = -5;  // a negative balance goes out as 0
  pr.wealth = 65000;
  pr.tag = "新手";
  const sent::SeatInfo m = SeatInfoOf(pr, 2, 4, true);
  EXPECT_EQ(m.receiverMask, 2);
  EXPECT_EQ(m.seatMask, 4);
  EXPECT_EQ(m.levelName, "第三级");
  EXPECT_EQ(m.credit, 0u);
  EXPECT_TRUE(m.ready);
  // The encode and decode round trip shows what each field can hold: the region loses its
  // single-byte x, while the nickname keeps its mixed text.
  const auto back = wire::Decode<sent::SeatInfo>(sent::Encode(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->region, "北京");
  EXPECT_EQ(back->nickname, "小明abc");
  EXPECT_EQ(back->wealth, 65000u);
}

TEST(Messages, ATurnShowsWhatAWildCardStandsFor) {
  const CardCode wild = MakeCardCode(9, 2, true, 33);
  const CardCode natural = MakeCardCode(5, 8, false, 7);
  const sent::TurnUpdate m = TurnUpdateOf(4, 2, false, Pair, {{natural, 5}, {wild, 5}});
  EXPECT_EQ(m.count, 2);
  EXPECT_EQ(m.pattern, Pair);
  EXPECT_EQ(m.cards[0], natural) << "a natural card keeps its suit bit alone";
  // The claimed rank 5 sits above the card's own suit bit 2, giving 5 × 16 + 2 = 82, while RankOf
  // and CardIdOf still report the card's own 9 and 33.
  EXPECT_EQ(SuitBitOf(m.cards[1]), 5 * 16 + 2);
  EXPECT_EQ(RankOf(m.cards[1]), 9);
  EXPECT_EQ(CardIdOf(m.cards[1]), 33);
  const sent::TurnUpdate pass = TurnUpdateOf(1, 1, true, Pair, {});
  EXPECT_EQ(pass.count, 0);
  EXPECT_EQ(pass.pattern, 0) << "a pass names no pattern";
}

TEST(Messages, AClaimNeedsCardsAPatternAndNoMoreWildCardsThanCards) {
  received::Play play;
  play.count = 2;
  play.wildCount = 1;
  play.pattern = Pair;
  play.cardIds = {4, 9};
  // ClaimOf reads rank 5 and id 9 from this record, as the expectations below show.
  play.wilds[0] = {5, 1, 9, 1, 9};
  const auto claim = ClaimOf(play);
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->ids, (std::vector<int>{4, 9}));
  EXPECT_EQ(claim->wildRanks, std::vector<int>{5});
  EXPECT_EQ(claim->wildIds, std::vector<int>{9});

  struct Case {
    const char* what;
    void (*spoil)(received::Play&);
  };
  // Each case breaks one field of the valid play above, so a failure names the single rule that
  // was not enforced; wildCount 3 exceeds count 2.
  for (const Case& c : {Case{"no card", [](received::Play& p) { p.count = 0; }},
                        Case{"more wild cards than cards", [](received::Play& p) { p.wildCount = 3; }},
                        Case{"no pattern", [](received::Play& p) { p.pattern = 0; }},
                        Case{"an unknown pattern", [](received::Play& p) { p.pattern = 13; }}}) {
    received::Play bad = play;
    c.spoil(bad);
    EXPECT_FALSE(ClaimOf(bad)) << c.what;
  }
  // With the pass flag set, no cards or pattern are needed, unlike the "no card" case.
  received::Play pass;
  pass.pass = true;
  EXPECT_TRUE(ClaimOf(pass)->pass);
}

// 0x12 keeps 2 in its low four bits, giving seat 1; 3 sets two bits and 0 sets none, so neither
// names a seat.
TEST(Messages, SeatOfMaskReadsTheLowFourBits) {
  EXPECT_EQ(SeatOfMask(1), 0);
  EXPECT_EQ(SeatOfMask(0x12), 1) << "only the low four bits count";
  EXPECT_EQ(SeatOfMask(4), 2);
  EXPECT_FALSE(SeatOfMask(3));
  EXPECT_FALSE(SeatOfMask(0));
}

}  // namespace
}  // namespace zandorel::server
