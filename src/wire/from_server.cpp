/*
 * Encodes and decodes the messages the game server sends to the table client, each body at fixed
 * byte offsets. Numbers travel three ways: 64-bit values least significant byte first, 32-bit
 * values through the packet's U32 accessors or big-endian, and signed figures as a sign byte plus
 * a 64-bit magnitude. Decoders refuse a seat byte naming no single seat, a count above its
 * maximum, or a number that would come out negative or overflow its signed field. Texts use one of
 * the three code-page decodings, cut to the field width.
 */
#include "wire/from_server.h"

#include <limits>

#include "wire/fields.h"

namespace zandorel::wire::from_server {

namespace {

using namespace field;

// The advert text takes 100 single-byte characters from byte 16.
constexpr std::size_t kAdvertAt = 16, kAdvertWidth = 100;
constexpr std::size_t kAccountAt = 16, kAccountWidth = 16;
// Notices and chat lines both use 200 bytes of mixed text from byte 16.
constexpr std::size_t kNoticeAt = 16, kNoticeWidth = 200;
constexpr std::size_t kChatAt = 16, kChatWidth = 200;

// SeatInfo.
constexpr std::size_t kNicknameAt = 16, kNicknameWidth = 32;
constexpr std::size_t kFaceAt = 48, kFaceWidth = 16;
constexpr std::size_t kSexAt = 64;
constexpr std::size_t kRegionAt = 72, kRegionWidth = 8;
constexpr std::size_t kPointsAt = 80, kCreditAt = 88, kWealthAt = 96;
constexpr std::size_t kLevelNameAt = 112, kLevelNameWidth = 16;
constexpr std::size_t kLoginsAt = 152, kDisconnectsAt = 156, kWinsAt = 160, kLossesAt = 164;
constexpr std::size_t kSeatAccountAt = 168;
constexpr std::size_t kTagAt = 184, kTagWidth = 24;
constexpr std::size_t kReadyAt = 208;
// Each voice code takes 8 single-byte characters; the second one ends at 226, where the body's
// seat mask byte sits.
constexpr std::size_t kVoiceAAt = 210, kVoiceBAt = 218, kVoiceWidth = 8;
// This byte is separate from the header mask, which decodes into receiverMask; DecodeBody requires
// both to name one seat.
constexpr std::size_t kSeatMaskAt = 226;

// RoundStart.
constexpr std::size_t kWildCardAt = 8, kSecondCardAt = 12, kHandAt = 16, kWildCountAt = 96, kWildCardsAt = 100;

// BidUpdate and TurnUpdate.
constexpr std::size_t kBottomAt = 16;
// These are TurnUpdate's count and pattern bytes. Its cards follow from 20, four bytes each, while
// BidUpdate's bottom cards start at 16.
constexpr std::size_t kCountAt = 17, kPatternAt = 18, kPlayedAt = 20;

// RoundResult.
constexpr std::size_t kStakeAt = 8;
// The two revealed hands start 80 bytes apart. Their mask bytes sit right after the second hand's
// area.
constexpr std::array<std::size_t, 2> kRevealedCardsAt = {16, 96};
constexpr std::array<std::size_t, 2> kRevealedMaskAt = {176, 177};
constexpr std::size_t kLandlordWonAt = 182, kLandlordBeatenAt = 183;
// These are per-row arrays: row r uses mask byte 184+r, sign bytes 188+r and 216+r, and 64-bit
// magnitudes at 192+8r and 220+8r.
constexpr std::size_t kRowMaskAt = 184, kTotalSignAt = 188, kTotalAt = 192, kFinalSignAt = 216, kFinalAt = 220;
constexpr std::size_t kLevelAt = 244;

// This is the top bit of the byte holding a 32-bit value's most significant bits, which is the
// value's sign as int32.
constexpr std::uint8_t kTopBit = 0x80;

// A count that the client holds as a signed 32-bit number.
std::optional<std::int32_t> ReadCount(const Packet& p, std::size_t at) {
  // Tests the last of the four bytes, the most significant when the value is stored least
  // significant first, so values of 2^31 and above are refused. For example, bytes 00 00 00 80
  // fail.
  if (p[at + 3] & kTopBit) return std::nullopt;
  return std::int32_t(p.U32(at));
}

// A big-endian value that must come out positive as a signed 32-bit number.
std::optional<std::int32_t> ReadPositiveBigEndian(const Packet& p, std::size_t at) {
  // Here the first byte is the most significant, so 0x80000000 and above are refused.
  if (p[at] & kTopBit) return std::nullopt;
  return std::int32_t(ReadU32BigEndian(p, at));
}

// Signed figures travel as a sign byte (0 negative) and a magnitude.
std::optional<std::int64_t> ReadSigned(const Packet& p, std::size_t signAt, std::size_t at) {
  const std::uint64_t magnitude = ReadU64(p, at);
  // A magnitude above INT64_MAX is refused, so the negation below cannot overflow.
  if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  // Sign byte 0 gives a negative value and any other sign byte a positive one: magnitude 5 with
  // sign 0 gives -5, and with sign 2 gives 5.
  return p[signAt] == 0 ? -std::int64_t(magnitude) : std::int64_t(magnitude);
}

void WriteSigned(Packet& p, std::size_t signAt, std::size_t at, std::int64_t value) {
  // Zero goes out with sign 1. For example, -7 writes sign 0 and magnitude 7, with the magnitude
  // taken in unsigned arithmetic rather than by signed negation.
  p[signAt] = value < 0 ? 0 : 1;
  WriteU64(p, at, value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value));
}

}  // namespace

Packet Encode(const EnterResult& m) {
  Packet p = Packet::OfType(m.kType);
  p[11] = m.turnSeconds;
  p[15] = m.result;
  WriteSingleByte(p, kAdvertAt, kAdvertWidth, m.advertUrl);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, EnterResult& out) {
  // No field of EnterResult is checked, so any packet of this type decodes.
  out.turnSeconds = p.Value();
  out.result = p.SubCode();
  out.advertUrl = ReadSingleByte(p, kAdvertAt, kAdvertWidth);
  return std::nullopt;
}

Packet Encode(const ReconnectResult& m) {
  Packet p = Packet::OfType(m.kType);
  p[15] = m.accepted ? 1 : 0;
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, ReconnectResult& out) {
  // Any sub-code other than 1 reads as not accepted.
  out.accepted = p.SubCode() == 1;
  return std::nullopt;
}

Packet Encode(const SeatInfo& m) {
  // receiverMask goes in the header and seatMask in byte 226.
  Packet p = Packet::OfType(m.kType, m.receiverMask);
  // Nickname is mixed text; face, account and voice codes are single-byte; region, level name and
  // tag are double-byte only, so their one-byte characters are dropped when written.
  WriteMixed(p, kNicknameAt, kNicknameWidth, m.nickname);
  WriteSingleByte(p, kFaceAt, kFaceWidth, m.face);
  p[kSexAt] = m.sex;
  WriteDoubleByte(p, kRegionAt, kRegionWidth, m.region);
  WriteU64(p, kPointsAt, m.points);
  WriteU64(p, kCreditAt, m.credit);
  WriteU64(p, kWealthAt, m.wealth);
  WriteDoubleByte(p, kLevelNameAt, kLevelNameWidth, m.levelName);
  // A negative count is sent as 0.
  for (auto [at, count] : {std::pair{kLoginsAt, m.logins}, std::pair{kDisconnectsAt, m.disconnects},
                           std::pair{kWinsAt, m.wins}, std::pair{kLossesAt, m.losses}})
    p.SetU32(at, std::uint32_t(count < 0 ? 0 : count));
  WriteSingleByte(p, kSeatAccountAt, kAccountWidth, m.account);
  WriteDoubleByte(p, kTagAt, kTagWidth, m.tag);
  p[kReadyAt] = m.ready ? 1 : 0;
  WriteSingleByte(p, kVoiceAAt, kVoiceWidth, m.voiceCodeA);
  WriteSingleByte(p, kVoiceBAt, kVoiceWidth, m.voiceCodeB);
  p[kSeatMaskAt] = m.seatMask;
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, SeatInfo& out) {
  // Only the low four bits are tested, so 0x12 passes as seat 2.
  if (!IsSeatMask(p.SeatMask()) || !IsSeatMask(p[kSeatMaskAt])) return DecodeError::BadSeatMask;
  out.receiverMask = p.SeatMask();
  out.nickname = ReadMixed(p, kNicknameAt, kNicknameWidth);
  out.face = ReadSingleByte(p, kFaceAt, kFaceWidth);
  out.sex = p[kSexAt];
  out.region = ReadDoubleByte(p, kRegionAt, kRegionWidth);
  out.points = ReadU64(p, kPointsAt);
  out.credit = ReadU64(p, kCreditAt);
  out.wealth = ReadU64(p, kWealthAt);
  out.levelName = ReadDoubleByte(p, kLevelNameAt, kLevelNameWidth);
  // Pointers let one loop fill all four counts. The first count with its top bit set ends decoding
  // with ValueTooLarge.
  for (auto [at, count] : {std::pair{kLoginsAt, &out.logins}, std::pair{kDisconnectsAt, &out.disconnects},
                           std::pair{kWinsAt, &out.wins}, std::pair{kLossesAt, &out.losses}}) {
    std::optional<std::int32_t> value = ReadCount(p, at);
    if (!value) return DecodeError::ValueTooLarge;
    *count = *value;
  }
  out.account = ReadSingleByte(p, kSeatAccountAt, kAccountWidth);
  out.tag = ReadDoubleByte(p, kTagAt, kTagWidth);
  // Only a byte of 1 reads as ready; the encoder writes 0 or 1.
  out.ready = p[kReadyAt] == 1;
  out.voiceCodeA = ReadSingleByte(p, kVoiceAAt, kVoiceWidth);
  out.voiceCodeB = ReadSingleByte(p, kVoiceBAt, kVoiceWidth);
  out.seatMask = p[kSeatMaskAt];
  return std::nullopt;
}

Packet Encode(const PlayerReady& m) {
  Packet p = Packet::OfType(m.kType);
  p[15] = m.ready ? 1 : 0;
  WriteSingleByte(p, kAccountAt, kAccountWidth, m.account);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, PlayerReady& out) {
  out.account = ReadSingleByte(p, kAccountAt, kAccountWidth);
  out.ready = p.SubCode() == 1;
  return std::nullopt;
}

Packet Encode(const PlayerGone& m) {
  Packet p = Packet::OfType(m.kType);
  WriteSingleByte(p, kAccountAt, kAccountWidth, m.account);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, PlayerGone& out) {
  out.account = ReadSingleByte(p, kAccountAt, kAccountWidth);
  return std::nullopt;
}

Packet Encode(const PlayerLeft& m) {
  Packet p = Packet::OfType(m.kType, m.seatMask);
  p[15] = m.reason;
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, PlayerLeft& out) {
  out.seatMask = p.SeatMask();
  out.reason = p.SubCode();
  return std::nullopt;
}

Packet Encode(const ForcedExit& m) {
  Packet p = Packet::OfType(m.kType);
  // The notice is cut at 200 bytes without splitting a character.
  WriteMixed(p, kNoticeAt, kNoticeWidth, m.notice);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, ForcedExit& out) {
  out.notice = ReadMixed(p, kNoticeAt, kNoticeWidth);
  return std::nullopt;
}

Packet Encode(const RoundStart& m) {
  Packet p = Packet::OfType(m.kType);
  // The wild card and second card go big-endian, unlike the hand cards, and they are the only
  // values checked on reading.
  WriteU32BigEndian(p, kWildCardAt, std::uint32_t(m.wildCard));
  WriteU32BigEndian(p, kSecondCardAt, std::uint32_t(m.secondCard));
  for (std::size_t i = 0; i < m.hand.size(); ++i) WriteCard(p, kHandAt + 4 * i, m.hand[i]);
  p[kWildCountAt] = m.wildCount;
  for (std::size_t i = 0; i < m.wildCount && i < m.wildCards.size(); ++i)
    WriteCard(p, kWildCardsAt + 4 * i, m.wildCards[i]);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, RoundStart& out) {
  std::optional<std::int32_t> wild = ReadPositiveBigEndian(p, kWildCardAt);
  std::optional<std::int32_t> second = ReadPositiveBigEndian(p, kSecondCardAt);
  if (!wild || !second) return DecodeError::ValueTooLarge;
  // The count is checked first, so at most kMaxWildCards cards are read below.
  if (p[kWildCountAt] > kMaxWildCards) return DecodeError::CountTooLarge;
  out.wildCard = *wild;
  out.secondCard = *second;
  // Hand cards are taken as raw 32-bit values with no check.
  for (std::size_t i = 0; i < out.hand.size(); ++i) out.hand[i] = ReadCard(p, kHandAt + 4 * i);
  out.wildCount = p[kWildCountAt];
  for (std::size_t i = 0; i < out.wildCount; ++i) out.wildCards[i] = ReadCard(p, kWildCardsAt + 4 * i);
  return std::nullopt;
}

Packet Encode(const BidUpdate& m) {
  Packet p = Packet::OfType(m.kType, m.seatMask);
  p[11] = m.bid;
  p[15] = std::uint8_t(m.event);
  // Bottom cards are written only for the Landlord event; other events leave those bytes as OfType
  // made them.
  if (m.event == BidEvent::Landlord)
    for (std::size_t i = 0; i < m.bottomCards.size(); ++i) WriteCard(p, kBottomAt + 4 * i, m.bottomCards[i]);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, BidUpdate& out) {
  out.seatMask = p.SeatMask();
  out.bid = p.Value();
  out.event = BidEvent(p.SubCode());
  // Events whose code is at most AuctionOpen's must name exactly one seat in the header mask,
  // while later ones may carry any mask. The test relies on the enumerators' numeric order.
  const bool namesSeat = p.SubCode() <= std::uint8_t(BidEvent::AuctionOpen);
  if (namesSeat && !IsSeatMask(out.seatMask)) return DecodeError::BadSeatMask;
  if (out.event == BidEvent::Landlord)
    for (std::size_t i = 0; i < out.bottomCards.size(); ++i) out.bottomCards[i] = ReadCard(p, kBottomAt + 4 * i);
  return std::nullopt;
}

Packet Encode(const TurnUpdate& m) {
  // actorMask goes in the header and nextMask in byte 11; decoding requires both to name one seat.
  Packet p = Packet::OfType(m.kType, m.actorMask);
  p[11] = m.nextMask;
  p[15] = m.trickOver ? 1 : 0;
  p[kCountAt] = m.count;
  p[kPatternAt] = m.pattern;
  // Only the first count cards go out, four bytes each from 20, and never past the array's end.
  for (std::size_t i = 0; i < m.count && i < m.cards.size(); ++i) WriteCard(p, kPlayedAt + 4 * i, m.cards[i]);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, TurnUpdate& out) {
  if (!IsSeatMask(p.SeatMask()) || !IsSeatMask(p.Value())) return DecodeError::BadSeatMask;
  // The count is checked before the card loop, so at most kMaxShownCards cards are read.
  if (p[kCountAt] > kMaxShownCards) return DecodeError::CountTooLarge;
  out.actorMask = p.SeatMask();
  out.nextMask = p.Value();
  out.trickOver = p.SubCode() == 1;
  out.count = p[kCountAt];
  out.pattern = p[kPatternAt];
  for (std::size_t i = 0; i < out.count; ++i) out.cards[i] = ReadCard(p, kPlayedAt + 4 * i);
  return std::nullopt;
}

Packet Encode(const RoundResult& m) {
  Packet p = Packet::OfType(m.kType);
  // A negative stake goes out as 0.
  WriteU32BigEndian(p, kStakeAt, std::uint32_t(m.roomStake < 0 ? 0 : m.roomStake));
  p[15] = m.currency;
  // k picks the first or second revealed hand, each with its own card area and mask byte.
  for (std::size_t k = 0; k < 2; ++k) {
    p[kRevealedMaskAt[k]] = m.revealedMasks[k];
    for (std::size_t t = 0; t < m.revealedCards[k].size(); ++t)
      WriteCard(p, kRevealedCardsAt[k] + 4 * t, m.revealedCards[k][t]);
  }
  p[kLandlordWonAt] = m.landlordWonDoubled ? 1 : 0;
  p[kLandlordBeatenAt] = m.landlordBeatenDoubled ? 1 : 0;
  for (std::size_t r = 0; r < m.rows.size(); ++r) {
    const ResultRow& row = m.rows[r];
    p[kRowMaskAt + r] = row.seatMask;
    // For example, row 2 writes its total sign at 190, its total at 208, its final sign at 218 and
    // its final score at 236.
    WriteSigned(p, kTotalSignAt + r, kTotalAt + 8 * r, row.total);
    WriteSigned(p, kFinalSignAt + r, kFinalAt + 8 * r, row.finalScore);
    p[kLevelAt + r] = row.level;
  }
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, RoundResult& out) {
  std::optional<std::int32_t> stake = ReadPositiveBigEndian(p, kStakeAt);
  // A stake with its top bit set fails before anything else is read.
  if (!stake) return DecodeError::ValueTooLarge;
  out.roomStake = *stake;
  out.currency = p.SubCode();
  for (std::size_t k = 0; k < 2; ++k) {
    out.revealedMasks[k] = p[kRevealedMaskAt[k]];
    for (std::size_t t = 0; t < out.revealedCards[k].size(); ++t)
      out.revealedCards[k][t] = ReadCard(p, kRevealedCardsAt[k] + 4 * t);
  }
  // Any nonzero byte counts as doubled.
  out.landlordWonDoubled = p[kLandlordWonAt] != 0;
  out.landlordBeatenDoubled = p[kLandlordBeatenAt] != 0;
  for (std::size_t r = 0; r < out.rows.size(); ++r) {
    ResultRow& row = out.rows[r];
    std::optional<std::int64_t> total = ReadSigned(p, kTotalSignAt + r, kTotalAt + 8 * r);
    std::optional<std::int64_t> finalScore = ReadSigned(p, kFinalSignAt + r, kFinalAt + 8 * r);
    // A figure that is too large in any row ends decoding. Decode then returns only the error and
    // drops the rows already filled.
    if (!total || !finalScore) return DecodeError::ValueTooLarge;
    row.seatMask = p[kRowMaskAt + r];
    row.total = *total;
    row.finalScore = *finalScore;
    row.level = p[kLevelAt + r];
  }
  return std::nullopt;
}

Packet Encode(const ChatLine& m) {
  Packet p = Packet::OfType(m.kType, m.speakerMask);
  // No character limit applies; the text is cut only by the 200-byte width.
  WriteMixed(p, kChatAt, kChatWidth, m.text);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, ChatLine& out) {
  // The speaker mask is taken as it comes, without a seat check.
  out.speakerMask = p.SeatMask();
  out.text = ReadMixed(p, kChatAt, kChatWidth);
  return std::nullopt;
}

}  // namespace zandorel::wire::from_server
