/*
 * Tests check the fixed byte layout of server packets by building SeatInfo, ChatLine, RoundStart,
 * TurnUpdate and RoundResult and reading them back at absolute offsets. ReadPlay and ReadLogin
 * parse client packets, and the tests show which impossible values ReadPlay rejects. Text fields
 * have a fixed width, hold the GBK bytes from ToGbk, are zero-padded and are cut only at character
 * boundaries. U64 reads the 64-bit money fields, and Packet::U32 reads the 32-bit counters.
 */
#include "server/wire.h"

#include <gtest/gtest.h>

#include "rules/classify.h"
#include "server/gbk.h"

namespace zandorel::server {
namespace {

// Starts at p[at+7] and works down, so the eight bytes are little-endian. For example, 2500 stored
// as 196, 9, 0… gives 9*256 + 196 = 2500.
std::uint64_t U64(const Packet& p, std::size_t at) {
  std::uint64_t v = 0;
  for (int b = 7; b >= 0; --b) v = v * 256 + p[at + b];
  return v;
}

TEST(Wire, SeatInfoPutsEveryFieldAtItsOffset) {
  Profile pr;
  pr.account = "alice";
  pr.nickname = "小明abc";
  pr.face = "w3";
  pr.sex = 0;
  pr.region = "北京x";  // the single-byte x cannot travel in a double-byte field
  pr.points = 2500;
  pr.credit = 100;
  pr.wealth = 65000;
  pr.logins = 7;
  pr.disconnects = 1;
  pr.wins = 3;
  pr.losses = 4;
  pr.tag = "新手";
  pr.voiceA = "a";
  pr.voiceB = "bb";
  // The first argument lands at byte 6, the second at byte 226 and the flag at byte 208.
  const Packet p = SeatInfo(2, 4, pr, true);
  EXPECT_EQ(p.MessageType(), 20);
  EXPECT_EQ(p[6], 2);
  EXPECT_EQ(ReadText(p, 16, 32), ToGbk("小明abc"));
  EXPECT_EQ(ReadText(p, 48, 16), "w3");
  EXPECT_EQ(p[64], 0);
  EXPECT_EQ(ReadText(p, 72, 8), ToGbk("北京"));
  EXPECT_EQ(U64(p, 80), 2500u);
  EXPECT_EQ(U64(p, 88), 100u);
  EXPECT_EQ(U64(p, 96), 65000u);
  // Nothing on the profile holds this text, so SeatInfo derives the 16-byte field at 112 itself.
  EXPECT_EQ(ReadText(p, 112, 16), ToGbk("第三级"));
  EXPECT_EQ(p.U32(152), 7u);
  EXPECT_EQ(p.U32(156), 1u);
  EXPECT_EQ(p.U32(160), 3u);
  EXPECT_EQ(p.U32(164), 4u);
  EXPECT_EQ(ReadText(p, 168, 16), "alice");
  EXPECT_EQ(ReadText(p, 184, 24), ToGbk("新手"));
  EXPECT_EQ(p[208], 1);
  EXPECT_EQ(ReadText(p, 210, 8), "a");
  EXPECT_EQ(ReadText(p, 218, 8), "bb");
  EXPECT_EQ(p[226], 4);
}

// A double-byte character that would overrun a field by one byte is dropped whole, never split.
TEST(Wire, TextsAreCutWithoutSplittingACharacter) {
  Profile pr;
  pr.account = "a";
  pr.nickname = std::string(31, 'x') + "中";  // the double-byte character would need bytes 47 and 48
  const Packet p = SeatInfo(1, 1, pr, false);
  EXPECT_EQ(ReadText(p, 16, 32), std::string(31, 'x'));
  // Byte 47 is the last of the 32-byte nickname field at 16 and stays zero.
  EXPECT_EQ(p[47], 0);

  // The chat text is already GBK. After 199 single bytes the 200-byte field has one byte free, too
  // few for the two-byte character.
  const std::string gbk = std::string(199, 'y') + ToGbk("中");
  const Packet chat = ChatLine(4, gbk);
  EXPECT_EQ(ReadText(chat, 16, 200), std::string(199, 'y'));
  EXPECT_EQ(chat[6], 4);
}

// The wild card is written big-endian at 8..11, so the example reads 0, 1, 15, 4. The 17 hand
// cards start at 16 as little-endian four-byte codes: byte 16 is 2, byte 17 is 3, byte 19 is 5.
// The wild count follows at 96.
TEST(Wire, RoundStartSendsTheWildCardBigEndianAndTheRestLittleEndian) {
  const CardCode wild = MakeCardCode(15, 4, true, 0);  // the wild card 0x00010F04 of the example
  const std::vector<CardCode> hand(17, MakeCardCode(3, 2, false, 5));
  const std::vector<CardCode> wilds = {wild, MakeCardCode(15, 8, true, 9)};
  const Packet p = RoundStart(wild, hand, wilds);
  EXPECT_EQ(p[8], 0);
  EXPECT_EQ(p[9], 1);
  EXPECT_EQ(p[10], 15);
  EXPECT_EQ(p[11], 4);
  EXPECT_EQ(p[16], 2);
  EXPECT_EQ(p[17], 3);
  EXPECT_EQ(p[19], 5);
  EXPECT_EQ(p[96], 2);
  // wilds[1] sits at 104, so the wild list starts at 100 with four bytes per code.
  EXPECT_EQ(static_cast<CardCode>(p.U32(104)), wilds[1]);
}

// The header carries the acting seat at 6, the second argument at 11, the pass flag at 15, the
// card count at 17 and the kind at 18. Cards follow from 20 at four bytes each. A wild card's
// first byte packs the rank it stands for in the high nibble with suit 2 below (5*16 + 2); its own
// rank, a wild flag and its id come next.
TEST(Wire, TurnUpdateShowsWhatAWildCardStandsFor) {
  const CardCode wild = MakeCardCode(9, 2, true, 33);
  const Packet p = TurnUpdate(4, 2, false, Pair, {{MakeCardCode(5, 8, false, 7), 5}, {wild, 5}});
  EXPECT_EQ(p[6], 4);
  EXPECT_EQ(p[11], 2);
  EXPECT_EQ(p[15], 0);
  EXPECT_EQ(p[17], 2);
  EXPECT_EQ(p[18], Pair);
  EXPECT_EQ(p[20], 8) << "a natural card keeps its suit bit alone";
  EXPECT_EQ(p[24], 5 * 16 + 2);
  EXPECT_EQ(p[25], 9);
  EXPECT_EQ(p[26], 1);
  EXPECT_EQ(p[27], 33);
  // A pass carries no cards, so count and kind stay zero.
  const Packet pass = TurnUpdate(1, 1, true, 0, {});
  EXPECT_EQ(pass[15], 1);
  EXPECT_EQ(pass[17], 0);
  EXPECT_EQ(pass[18], 0);
}

// The stake is big-endian at 8..11, the spring flag is at 15 and the row count is at 17. Signed
// amounts travel as a 64-bit magnitude plus a separate sign byte. The first row's -400 gives 0 at
// 188 with 400 at 192, and the second row's 800 gives 1 at 189 with 800 at 200. The -150 in the
// first row likewise gives 0 at 216 with 150 at 220.
TEST(Wire, RoundResultLayout) {
  ResultSheet sheet;
  sheet.roomStake = 0x01020304;
  sheet.landlordSpring = true;
  sheet.rows = {{{1, -400, -150, 2}, {2, 800, 534, 40}, {4, -400, -400, 1}}};
  const Packet p = RoundResult(sheet, {{{2, {MakeCardCode(3, 1, false, 1)}}, {4, {}}}});
  EXPECT_EQ(p[8], 1);
  EXPECT_EQ(p[11], 4);
  EXPECT_EQ(p[15], 1);
  EXPECT_EQ(p[176], 2);
  EXPECT_EQ(p[177], 4);
  EXPECT_EQ(p[17], 3);
  EXPECT_EQ(p[182], 1);
  EXPECT_EQ(p[183], 0);
  EXPECT_EQ(p[184], 1);
  EXPECT_EQ(p[188], 0);
  EXPECT_EQ(U64(p, 192), 400u);
  EXPECT_EQ(p[189], 1);
  EXPECT_EQ(U64(p, 200), 800u);
  EXPECT_EQ(p[216], 0);
  EXPECT_EQ(U64(p, 220), 150u);
  EXPECT_EQ(U64(p, 228), 534u);
  EXPECT_EQ(p[245], 40);
}

// Byte 15 is 2 for a play (1 means pass), 16 counts wild cards, 17 counts the cards whose ids
// start at 20, and 18 names the kind. Each wild's declared rank is in the high nibble at 40, and
// its id is three bytes later.
TEST(Wire, ReadPlayRejectsImpossibleCounts) {
  Packet p = Packet::OfType(msg::Play, 1);
  p[15] = 2;
  p[16] = 1;
  p[17] = 2;
  p[18] = Pair;
  p[20] = 4;
  p[21] = 9;
  p[40] = 5 * 16 + 1;
  p[43] = 9;
  const auto claim = ReadPlay(p);
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->ids, (std::vector<int>{4, 9}));
  EXPECT_EQ(claim->wildRanks, std::vector<int>{5});
  EXPECT_EQ(claim->wildIds, std::vector<int>{9});

  struct Case {
    std::size_t at;
    std::uint8_t value;
  };
  // Each case changes one byte of the valid claim. Every one must fail: an action outside 1..2,
  // zero or 21 cards, wild counts of 3 or 5 when only two cards are played, and kinds 0 and 13.
  for (const Case c : {Case{15, 0}, Case{15, 3}, Case{17, 0}, Case{17, 21}, Case{16, 5}, Case{16, 3}, Case{18, 0},
                       Case{18, 13}}) {
    Packet bad = p;
    bad[c.at] = c.value;
    EXPECT_FALSE(ReadPlay(bad)) << c.at << "=" << int(c.value);
  }
  // A pass needs only byte 15; every other byte may stay zero.
  Packet pass = Packet::OfType(msg::Play, 1);
  pass[15] = 1;
  EXPECT_TRUE(ReadPlay(pass)->pass);
}

TEST(Wire, LoginFieldsAndMasks) {
  Packet p = Packet::OfType(msg::EnterTable);
  const std::string account(16, 'a');  // fills 16..31 without a terminator
  for (std::size_t i = 0; i < account.size(); ++i) p[16 + i] = static_cast<std::uint8_t>(account[i]);
  const std::string ticket = "123.abc";
  for (std::size_t i = 0; i < ticket.size(); ++i) p[32 + i] = static_cast<std::uint8_t>(ticket[i]);
  p[260] = 'z';  // the stamp never runs into the ticket
  const LoginFields f = ReadLogin(p);
  EXPECT_EQ(f.account, account);
  EXPECT_EQ(f.ticket, ticket);
  // With 33..259 non-zero the ticket runs to the end of its field, 1 + 227 = 228 bytes, and stops
  // before the stamp at 260.
  for (int i = 33; i < 260; ++i) p[i] = 'q';
  EXPECT_EQ(ReadLogin(p).ticket.size(), 228u);
  // SeatOfMask accepts exactly one set bit among the low four and returns its index. 0x12 has low
  // bits 2, giving seat 1; 3 has two bits and 0 has none, so neither gives a seat.
  EXPECT_EQ(SeatOfMask(1), 0);
  EXPECT_EQ(SeatOfMask(0x12), 1) << "only the low four bits count";
  EXPECT_EQ(SeatOfMask(4), 2);
  EXPECT_FALSE(SeatOfMask(3));
  EXPECT_FALSE(SeatOfMask(0));
}

}  // namespace
}  // namespace zandorel::server
