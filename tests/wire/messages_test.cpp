// Every message both ways, the exact bytes of the layouts that matter most, and the packets that do
// not decode.
#include <gtest/gtest.h>

#include <functional>

#include "wire/from_client.h"
#include "wire/from_server.h"
#include "wire/text_codec.h"

namespace zandorel::wire {
namespace {

namespace sc = from_server;
namespace cs = from_client;

// These two overloads let Case take whatever Encode returns, a Packet or an optional Packet for
// messages whose encoding can fail, and pass on the packet. The optional one calls value(), which
// throws std::bad_optional_access when the message could not be encoded.
Packet Bytes(const Packet& p) { return p; }
Packet Bytes(const std::optional<Packet>& p) { return p.value(); }

// A card as four bytes, least significant first.
constexpr CardCode Card(int suit, int rank, int wild, int id) {
  // Suit in the lowest byte, then rank, the wild flag and the id in the highest. For example,
  // Card(4, 15, 1, 0) is 0x00010F04.
  return CardCode(suit | (rank << 8) | (wild << 16) | (id << 24));
}

// A count of zero or less gives the empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One parameter of EveryMessage. The two functions capture the message's type, so a single
// parameter type can carry every kind of message.
struct RoundTrip {
  std::string name;
  Packet packet;                                   // the message encoded
  std::function<bool(const Packet&)> givesBack;    // decodes to the very message
  std::function<Packet(const Packet&)> reencode;   // decode, then encode again
};

// Encodes the message once. givesBack decodes the packet and compares it with a copy of the
// message. reencode dereferences the decoded value without checking it, so it relies on the decode
// succeeding, which the first test checks on its own.
template <class M>
RoundTrip Case(std::string name, M message) {
  return {std::move(name), Bytes(Encode(message)),
          [message](const Packet& p) {
            // Decoded<M> tests false when decoding fails and otherwise dereferences to the
            // message.
            Decoded<M> d = Decode<M>(p);
            return d && *d == message;
          },
          [](const Packet& p) { return Bytes(Encode(*Decode<M>(p))); }};
}

// The values sit at the edges of their fields: wealth of 2^40 needs more than 32 bits, wins is the
// largest 32-bit signed value, and texts mix double-byte and single-byte characters.
std::vector<RoundTrip> RoundTrips() {
  sc::SeatInfo seat;
  seat.receiverMask = 2;
  seat.nickname = "小明abc";
  seat.face = "w12";
  seat.sex = 1;
  seat.region = "北京";
  seat.points = 2500;
  seat.credit = 100;
  seat.wealth = 1ull << 40;
  seat.levelName = "第三十级";
  seat.logins = 7;
  seat.disconnects = 1;
  seat.wins = 2147483647;
  seat.losses = 4;
  seat.account = "alice";
  seat.tag = "新手上路";
  seat.ready = true;
  seat.voiceCodeA = "a";
  seat.voiceCodeB = "bb";
  seat.seatMask = 4;

  sc::RoundStart deal;
  deal.wildCard = Card(4, 15, 1, 0);
  deal.secondCard = Card(1, 3, 0, 127);
  // The suit bit cycles 1, 2, 4, 8, the rank runs 3 to 15 and the id equals the index. For
  // example, i = 13 gives suit 2, rank 3, id 13.
  for (int i = 0; i < sc::kDealtCards; ++i) deal.hand[std::size_t(i)] = Card(1 << (i % 4), 3 + i % 13, 0, i);
  deal.wildCount = 4;
  deal.wildCards = {Card(1, 15, 1, 48), Card(2, 15, 1, 49), Card(4, 15, 1, 50), Card(8, 15, 1, 51)};

  sc::BidUpdate landlord{4, 30, sc::BidEvent::Landlord, {Card(1, 16, 0, 52), Card(0, 17, 0, 53), Card(8, 3, 0, 0)}};

  sc::TurnUpdate turn;
  turn.actorMask = 1;
  turn.nextMask = 4;
  turn.count = 20;
  turn.pattern = 3;
  for (int i = 0; i < 20; ++i) turn.cards[std::size_t(i)] = Card(0x52, 9, 1, i);  // wild nines standing for 5

  sc::RoundResult sheet;
  // The top bit is clear; a stake with its top bit set does not decode (StakeTopBitSet below).
  sheet.roomStake = 0x7F000001;
  sheet.currency = 2;
  sheet.revealedMasks = {2, 4};
  // Fills the last of the twenty slots of the first revealed hand.
  sheet.revealedCards[0][19] = Card(1, 3, 0, 1);
  sheet.revealedCards[1][0] = Card(2, 4, 0, 2);
  sheet.landlordWonDoubled = true;
  sheet.rows = {{{1, -400, -150, 2}, {2, 800, 534, 40}, {4, -400, -400, 1}}};

  cs::Play play;
  play.seatMask = 2;
  play.wildCount = 2;
  play.count = 4;
  play.pattern = 6;
  play.cardIds = {8, 21, 22, 5};
  // On the wire the first two fields share one byte, 8 * 16 + 2, followed by 12, 1 and the card id
  // 21 (see PlayBytes).
  play.wilds[0] = {8, 2, 12, 1, 21};
  play.wilds[1] = {8, 4, 12, 1, 22};

  cs::Play pass;
  pass.seatMask = 4;
  pass.pass = true;

  // Each name becomes the test's name, so names must be unique and made only of letters and
  // digits.
  return {
      Case("EnterResult", sc::EnterResult{15, 1, "http://ads.test/a"}),
      Case("EnterResultRefused", sc::EnterResult{20, 3, ""}),
      Case("ReconnectResult", sc::ReconnectResult{true}),
      Case("SeatInfo", seat),
      Case("PlayerReady", sc::PlayerReady{"bob", true}),
      Case("PlayerGone", sc::PlayerGone{"0123456789abcdef"}),
      Case("PlayerLeft", sc::PlayerLeft{0xF2, 3}),
      Case("ForcedExit", sc::ForcedExit{"您已被管理员请出本桌！"}),
      Case("RoundStart", deal),
      Case("BidUpdateOpens", sc::BidUpdate{1, 0, sc::BidEvent::AuctionOpen, {}}),
      Case("BidUpdateLandlord", landlord),
      Case("TurnUpdate", turn),
      Case("RoundResult", sheet),
      Case("ChatLine", sc::ChatLine{1, "你好 all"}),
      Case("ChatLineNotice", sc::ChatLine{0, "系统通知"}),
      Case("EnterTable", cs::EnterTable{"alice", "1700000000.abcdef"}),
      Case("ReconnectRequest", cs::ReconnectRequest{"alice", "1700000000.abcdef", {0x34, 0x12}}),
      Case("Bid", cs::Bid{1, 20}),
      Case("Play", play),
      Case("Pass", pass),
      Case("SeatStatusReady", cs::SeatStatus{2, true}),
      Case("SeatStatusLeaving", cs::SeatStatus{2, false}),
      Case("ChatSend", cs::ChatSend{4, Repeat("好", 100)}),
      Case("KeepAlive", cs::KeepAlive{4}),
  };
}

class EveryMessage : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(EveryMessage, EncodeThenDecodeGivesTheMessageBack) {
  EXPECT_TRUE(GetParam().givesBack(GetParam().packet));
}

TEST_P(EveryMessage, DecodeThenEncodeGivesTheBytesBack) {
  EXPECT_EQ(GetParam().reencode(GetParam().packet).bytes, GetParam().packet.bytes);
}

// Byte 3 carries the message type and byte 6 onward carries fields, so only bytes 0, 1, 2, 4, 5
// and those from 262 must stay zero.
TEST_P(EveryMessage, ItsFieldsStayInThePayloadAndLeaveTheStampAlone) {
  const Packet& p = GetParam().packet;
  // Only the re-login names a stamp of its own; the send path stamps everything else.
  if (GetParam().name != "ReconnectRequest") EXPECT_EQ(p.Stamp(), (std::array<std::uint8_t, 2>{0, 0}));
  for (std::size_t i = 262; i < kPacketSize; ++i) EXPECT_EQ(p[i], 0) << i;
  for (std::size_t i : {0, 1, 2, 4, 5}) EXPECT_EQ(p[i], 0) << i;
}

// The generator names each instantiated test after its message, for example
// Wire/EveryMessage.EncodeThenDecodeGivesTheMessageBack/SeatInfo.
INSTANTIATE_TEST_SUITE_P(Wire, EveryMessage, ::testing::ValuesIn(RoundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// ---- Exact bytes ----

TEST(LoginBytes, AccountFromByte16AndTicketFromByte32) {
  // value() is needed because this encoding can fail. The expected packet starts all zero, with
  // type 18 at byte 3, the five account bytes from 16 and the ticket from 32.
  const Packet p = Encode(cs::EnterTable{"alice", "T-1"}).value();
  Packet expected;
  expected[3] = 18;
  for (std::size_t i = 0; i < 5; ++i) expected[16 + i] = std::uint8_t("alice"[i]);
  for (std::size_t i = 0; i < 3; ++i) expected[32 + i] = std::uint8_t("T-1"[i]);
  EXPECT_EQ(p.bytes, expected.bytes);

  // An account longer than 16 characters runs on and the ticket overwrites it from byte 32.
  const Packet q = Encode(cs::EnterTable{"abcdefghijklmnopqrs", "XY"}).value();
  EXPECT_EQ(q[31], 'p');
  EXPECT_EQ(q[32], 'X');
  EXPECT_EQ(q[34], 's');

  // A re-login carries type 28, no seat, and the two stamp bytes it was given, in order.
  const Packet r = Encode(cs::ReconnectRequest{"alice", "T-1", {7, 9}}).value();
  EXPECT_EQ(r.MessageType(), 28);
  EXPECT_EQ(r.SeatMask(), 0);
  EXPECT_EQ(r.Stamp(), (std::array<std::uint8_t, 2>{7, 9}));
}

// A double-byte character in the account refuses the whole login. For the ticket, 240 characters
// still encode and 241 do not.
TEST(LoginBytes, CharactersOfTwoBytesAndTextsPastThePacketCannotBeSent) {
  EXPECT_FALSE(Encode(cs::EnterTable{"玩家", "t"}));
  EXPECT_FALSE(Encode(cs::EnterTable{"a", std::string(241, 'x')}));
  EXPECT_TRUE(Encode(cs::EnterTable{"a", std::string(240, 'x')}));
}

// 101 characters are sent and only 100 fit: bytes 16 to 215 hold them two bytes each, high byte
// first, and everything from 216 stays zero.
TEST(ChatSendBytes, AHundredDoubleByteCharactersFill16To215HighByteFirst) {
  const std::uint16_t code = *AnsiCode(U'好');
  const Packet p = Encode(cs::ChatSend{1, Repeat("好", 101)});
  for (std::size_t i = 16; i < 216; i += 2) {
    ASSERT_EQ(p[i], code >> 8) << i;
    ASSERT_EQ(p[i + 1], code & 0xFF) << i;
  }
  for (std::size_t i = 216; i < kPacketSize; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(p.SeatMask(), 1);

  // The cut counts characters, not bytes: 100 single-byte letters fill 16 to 115. A character with
  // no code in the double-byte set comes back as '?'.
  const Packet narrow = Encode(cs::ChatSend{1, std::string(101, 'a')});
  EXPECT_EQ(narrow[115], 'a');
  EXPECT_EQ(narrow[116], 0) << "cut to 100 characters";
  EXPECT_EQ(Decode<cs::ChatSend>(Encode(cs::ChatSend{1, "ok 😀"}))->text, "ok ?");
}

// Byte 15 carries the sub code: 2 for a play, 1 for a pass, while 3 does not decode. Bytes 16, 17
// and 18 hold the wild count, the card count and the pattern, and the card ids start at 20.
TEST(PlayBytes, CardIdsFrom20AndOneWildRecordPerWildCardFrom40) {
  // A natural 8, two wild queens and a natural 5 read as 8885: triples with a single.
  cs::Play play;
  play.seatMask = 2;
  play.wildCount = 2;
  play.count = 4;
  play.pattern = 6;
  play.cardIds = {8, 21, 22, 5};
  play.wilds[0] = {8, 2, 12, 1, 21};
  play.wilds[1] = {8, 4, 12, 1, 22};
  const Packet p = Encode(play);
  const std::vector<std::uint8_t> head(p.bytes.begin() + 15, p.bytes.begin() + 24);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{2, 2, 4, 6, 0, 8, 21, 22, 5}));
  const std::vector<std::uint8_t> wilds(p.bytes.begin() + 40, p.bytes.begin() + 48);
  EXPECT_EQ(wilds, (std::vector<std::uint8_t>{8 * 16 + 2, 12, 1, 21, 8 * 16 + 4, 12, 1, 22}));
  EXPECT_EQ(p[48], 0);

  cs::Play pass;
  pass.seatMask = 1;
  pass.pass = true;
  // A pass is only the header plus sub code 1 at byte 15; everything else is zero.
  Packet expected = Packet::OfType(7, 1);
  expected[15] = 1;
  EXPECT_EQ(Encode(pass).bytes, expected.bytes);
}

TEST(RoundStartBytes, TheWildCardTravelsBigEndianTheHandLittleEndian) {
  Packet p = Packet::OfType(1);
  p[10] = 0x0F;  // the wild card 3844 (0xF04): rank 15, suit bit 4
  p[11] = 0x04;
  p[16] = 2;  // first card: suit 2, rank 3, id 5
  p[17] = 3;
  p[19] = 5;
  p[96] = 1;
  p[100] = 4;
  p[101] = 15;
  p[102] = 1;
  // The hand goes four bytes per card from byte 16. The wild count sits at byte 96 and the wild
  // cards start at 100, so bytes 100 to 102 decode to Card(4, 15, 1, 0).
  const auto deal = Decode<sc::RoundStart>(p);
  ASSERT_TRUE(deal);
  EXPECT_EQ(deal->wildCard, 3844);
  EXPECT_EQ(deal->hand[0], Card(2, 3, 0, 5));
  EXPECT_EQ(deal->wildCount, 1);
  EXPECT_EQ(deal->wildCards[0], Card(4, 15, 1, 0));
}

// Bytes 8 to 11 hold the stake high byte first. The revealed cards take four bytes each from byte
// 16, so the id of card [0][1] lands at 23. The revealed masks sit at 176 and 177, the row seat
// masks at 184 to 186 and their sign bytes at 188 to 190, followed by magnitudes low byte first,
// eight bytes per row.
TEST(RoundResultBytes, StakeBigEndianFiguresAsSignAndMagnitude) {
  sc::RoundResult sheet;
  sheet.roomStake = 0x01020304;
  sheet.revealedMasks = {2, 4};
  sheet.revealedCards[0][1] = Card(1, 3, 0, 9);
  sheet.landlordBeatenDoubled = true;
  sheet.rows = {{{1, -400, -150, 2}, {2, 800, 534, 40}, {4, 0, 0, 1}}};
  const Packet p = Encode(sheet);
  EXPECT_EQ(std::vector<std::uint8_t>(p.bytes.begin() + 8, p.bytes.begin() + 12), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(p[15], 1);
  EXPECT_EQ(p[20 + 3], 9);
  EXPECT_EQ(p[176], 2);
  EXPECT_EQ(p[177], 4);
  EXPECT_EQ(p[182], 0);
  EXPECT_EQ(p[183], 1);
  EXPECT_EQ(std::vector<std::uint8_t>(p.bytes.begin() + 184, p.bytes.begin() + 187), (std::vector<std::uint8_t>{1, 2, 4}));
  EXPECT_EQ(std::vector<std::uint8_t>(p.bytes.begin() + 188, p.bytes.begin() + 191), (std::vector<std::uint8_t>{0, 1, 1}))
      << "0 is negative; zero counts as positive";
  EXPECT_EQ(p[192], 400 & 0xFF);
  EXPECT_EQ(p[193], 400 >> 8);
  EXPECT_EQ(p[200], 800 & 0xFF);
  EXPECT_EQ(p[216], 0);
  EXPECT_EQ(p[220], 150);
  EXPECT_EQ(p[228], 534 & 0xFF);
  EXPECT_EQ(p[245], 40);
}

// Offsets read off below: nickname at 16, region at 72, wealth at 96 low byte first, level name at
// 112, logins at 152 low byte first, account at 168 and the seat mask at 226.
TEST(SeatInfoBytes, FieldsAtTheirOffsetsInTheirDecodings) {
  sc::SeatInfo m;
  m.receiverMask = 1;
  m.seatMask = 0x14;  // only the low four bits name the seat
  m.nickname = "小a";
  m.region = "北京x";  // the x cannot travel in a double-byte field
  m.levelName = "第一级";
  m.logins = 0x01020304;
  m.wealth = 60000;
  m.account = "bob";
  const Packet p = Encode(m);
  const std::uint16_t small = *AnsiCode(U'小');
  EXPECT_EQ(p[16], small >> 8);
  EXPECT_EQ(p[17], small & 0xFF);
  EXPECT_EQ(p[18], 'a');
  EXPECT_EQ(p[72], *AnsiCode(U'北') >> 8);
  // The 'x' is dropped, not stored, so the region ends after its four bytes.
  EXPECT_EQ(p[76], 0);
  EXPECT_EQ(p[96], 60000 & 0xFF);
  EXPECT_EQ(p[97], 60000 >> 8);
  EXPECT_EQ(p[112], *AnsiCode(U'第') >> 8);
  EXPECT_EQ(p[152], 4);
  EXPECT_EQ(p[155], 1);
  EXPECT_EQ(p[168], 'b');
  EXPECT_EQ(p[226], 0x14);
  EXPECT_EQ(Decode<sc::SeatInfo>(p)->region, "北京");
}

// The nickname field is 32 bytes, 16 to 47. A lead byte in its last byte is kept as one character
// of its own, giving 31 + 1 = 32 characters, and byte 48 is not borrowed.
TEST(TextFields, AFieldEndsAtItsWidthAndALeadByteInItsLastByteStandsAlone) {
  // A nickname whose 32nd byte starts a double-byte character.
  Packet p = Encode(sc::SeatInfo{.receiverMask = 1, .nickname = std::string(31, 'x'), .seatMask = 1});
  p[47] = 0xC4;
  p[48] = 0xE3;  // the face field's first byte is not part of the nickname
  const auto seat = Decode<sc::SeatInfo>(p);
  ASSERT_TRUE(seat);
  EXPECT_EQ(CharCount(seat->nickname), 32u);

  // A chat text of 200 bytes without a terminating zero ends after byte 215.
  Packet chat = Packet::OfType(19, 1);
  for (std::size_t i = 16; i < 216; ++i) chat[i] = 'z';
  chat[216] = 'q';
  EXPECT_EQ(Decode<sc::ChatLine>(chat)->text, std::string(200, 'z'));

  // Encoding never splits a double-byte character at the end of a field.
  const Packet cut = Encode(sc::ChatLine{1, std::string(199, 'y') + "中"});
  EXPECT_EQ(cut[214], 'y');
  EXPECT_EQ(cut[215], 0);
}

// ---- What does not decode ----

struct Failure {
  std::string name;
  std::function<DecodeError(const Packet&)> decode;
  Packet packet;
  DecodeError expected;
};

// The lambda first expects the decode to fail, then hands back the reason it gave.
template <class M>
Failure Fails(std::string name, Packet p, DecodeError expected) {
  return {std::move(name),
          [](const Packet& q) {
            Decoded<M> d = Decode<M>(q);
            EXPECT_FALSE(d);
            return d.error();
          },
          p, expected};
}

// Works on a copy, so the valid packet it starts from stays usable for other cases.
Packet With(Packet p, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  for (auto [at, value] : bytes) p[at] = value;
  return p;
}

// Each case starts from a valid encoding and changes one byte or so. For example, byte 96 of a
// deal set to 5 is more wild cards than the four slots hold. A seat mask of 8 is refused, both as
// 0x18 in SeatInfo and as a BidUpdate seat, while 0x14 decodes because its low four bits are 4.
std::vector<Failure> Failures() {
  const Packet deal = Encode(sc::RoundStart{});
  const Packet turn = Encode(sc::TurnUpdate{.actorMask = 1, .nextMask = 2});
  const Packet seat = Encode(sc::SeatInfo{.receiverMask = 1, .seatMask = 2});
  const Packet sheet = Encode(sc::RoundResult{});
  const Packet play = Encode(cs::Play{.seatMask = 1, .count = 1, .pattern = 1});
  using E = DecodeError;
  return {
      Fails<sc::EnterResult>("AChatLineIsNoEnterResult", Encode(sc::ChatLine{1, "x"}), E::WrongType),
      Fails<cs::Bid>("AKeepAliveIsNoBid", Encode(cs::KeepAlive{1}), E::WrongType),
      Fails<sc::RoundStart>("FiveWildCards", With(deal, {{96, 5}}), E::CountTooLarge),
      Fails<sc::RoundStart>("WildCardTopBitSet", With(deal, {{8, 0x80}}), E::ValueTooLarge),
      Fails<sc::RoundStart>("SecondValueTopBitSet", With(deal, {{12, 0x80}}), E::ValueTooLarge),
      Fails<sc::TurnUpdate>("TwentyOnePlayedCards", With(turn, {{17, 21}}), E::CountTooLarge),
      Fails<sc::TurnUpdate>("NoSeatActed", With(turn, {{6, 0}}), E::BadSeatMask),
      Fails<sc::TurnUpdate>("TwoSeatsToAct", With(turn, {{11, 3}}), E::BadSeatMask),
      Fails<sc::BidUpdate>("BidOfNoSeat", Encode(sc::BidUpdate{8, 10, sc::BidEvent::SeatBid, {}}), E::BadSeatMask),
      Fails<sc::SeatInfo>("SeatInfoAboutNoSeat", With(seat, {{226, 0x18}}), E::BadSeatMask),
      Fails<sc::SeatInfo>("SeatInfoForNoReceiver", With(seat, {{6, 0}}), E::BadSeatMask),
      Fails<sc::SeatInfo>("CountWithTopBitSet", With(seat, {{167, 0x80}}), E::ValueTooLarge),
      Fails<sc::RoundResult>("StakeTopBitSet", With(sheet, {{8, 0x80}}), E::ValueTooLarge),
      Fails<sc::RoundResult>("FigureBeyondSigned64", With(sheet, {{227, 0x80}}), E::ValueTooLarge),
      Fails<cs::Play>("PlaySubCode3", With(play, {{15, 3}}), E::UnknownSubCode),
      Fails<cs::Play>("TwentyOneCardIds", With(play, {{17, 21}}), E::CountTooLarge),
      Fails<cs::Play>("FiveWildRecords", With(play, {{16, 5}}), E::CountTooLarge),
      Fails<cs::SeatStatus>("SeatStatusSubCode2", With(Encode(cs::SeatStatus{1, true}), {{15, 2}}), E::UnknownSubCode),
  };
}

class Undecodable : public ::testing::TestWithParam<Failure> {};

// Comparing names makes a mismatch print readable reasons instead of raw enum values.
TEST_P(Undecodable, GivesItsReason) {
  EXPECT_EQ(NameOf(GetParam().decode(GetParam().packet)), NameOf(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Wire, Undecodable, ::testing::ValuesIn(Failures()),
                         [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });

// Bytes whose meaning is the handler's business decode as they are.
TEST(Lenient, MasksAndCodesTheHandlersJudgeStillDecode) {
  EXPECT_EQ(Decode<sc::PlayerLeft>(Encode(sc::PlayerLeft{0xFF, 1}))->seatMask, 0xFF);
  EXPECT_EQ(Decode<sc::ChatLine>(Encode(sc::ChatLine{0, "n"}))->speakerMask, 0);
  const auto voiceOnly = Decode<sc::BidUpdate>(Encode(sc::BidUpdate{0, 0, sc::BidEvent(3), {}}));
  ASSERT_TRUE(voiceOnly);
  EXPECT_EQ(voiceOnly->event, sc::BidEvent(3));
  sc::RoundResult unchecked;
  unchecked.revealedMasks = {0, 9};
  unchecked.rows[0].seatMask = 0xFF;
  EXPECT_TRUE(Decode<sc::RoundResult>(Encode(unchecked)));
  EXPECT_TRUE(Decode<sc::EnterResult>(With(Encode(sc::EnterResult{}), {{15, 200}})));
}

// Whatever the bytes, decoding any message either succeeds or names a reason (the sanitizer build
// checks that nothing is read out of bounds).
TEST(Lenient, RandomBytesNeverBreakADecoder) {
  // A linear congruential generator with a fixed seed gives the same 500 packets on every run.
  // Shifting by 16 takes its higher, more varied bits.
  std::uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  int decoded = 0;
  for (int n = 0; n < 500; ++n) {
    Packet p;
    for (auto& b : p.bytes) b = std::uint8_t(next() >> 16);
    // Each random packet is stamped with every listed type in turn, so each decoder also meets
    // packets of its own type and gets past the type check.
    for (std::uint8_t type : {1, 4, 6, 9, 16, 18, 19, 20, 21, 22, 23, 29}) {
      p.SetMessageType(type);
      decoded += bool(Decode<sc::EnterResult>(p)) + bool(Decode<sc::SeatInfo>(p)) + bool(Decode<sc::RoundStart>(p)) +
                 bool(Decode<sc::TurnUpdate>(p)) + bool(Decode<sc::RoundResult>(p)) + bool(Decode<sc::ChatLine>(p)) +
                 bool(Decode<sc::BidUpdate>(p)) + bool(Decode<sc::ForcedExit>(p));
    }
    for (std::uint8_t type : {3, 7, 16, 18, 19, 24, 28}) {
      p.SetMessageType(type);
      decoded += bool(Decode<cs::Play>(p)) + bool(Decode<cs::ChatSend>(p)) + bool(Decode<cs::EnterTable>(p)) +
                 bool(Decode<cs::SeatStatus>(p));
    }
  }
  // At least one decode among all these succeeded, so the loop did more than reject types.
  EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace zandorel::wire
