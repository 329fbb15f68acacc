/*
 * Builds and reads the fixed-size packets of the wire protocol. Each builder starts from
 * Packet::OfType, with a seat mask where one is given, and writes its fields at fixed byte
 * offsets. Text goes out as GBK: free text is cut at character boundaries to its field width, and
 * fields the client reads two bytes at a time keep only double-byte characters. Coin amounts are
 * written as eight bytes, least significant first, counters are clamped at zero, and signed
 * results go out as a sign byte plus a magnitude. The readers pull login fields, chat lines and
 * play claims back out, turning anything out of range into an empty result.
 */
#include "server/wire.h"

#include <algorithm>

#include "server/cards.h"
#include "server/gbk.h"

namespace zandorel::server {
namespace {

// Copies at most `width` bytes; the field's bytes after a shorter text are not written here.
void WriteBytes(Packet& p, std::size_t at, std::size_t width, std::string_view bytes) {
  const std::size_t n = std::min(width, bytes.size());
  for (std::size_t i = 0; i < n; ++i) p[at + i] = static_cast<std::uint8_t>(bytes[i]);
}

// GBK text cut to `width` bytes without splitting a double-byte character.
std::string CutGbk(std::string_view gbk, std::size_t width) {
  std::size_t i = 0;
  while (i < gbk.size()) {
    // A byte of 0x80 or above is taken as the lead of a two-byte character. With width 3 and "a"
    // followed by two double-byte characters, i goes 0, 1, 3 and then stops, since the next step
    // would reach 5. A lone lead byte at the very end is dropped too.
    const std::size_t step = static_cast<unsigned char>(gbk[i]) >= 0x80 ? 2 : 1;
    if (i + step > width || i + step > gbk.size()) break;
    i += step;
  }
  return std::string(gbk.substr(0, i));
}

// Fields the client reads two bytes at a time: only double-byte characters can be written there.
std::string DoubleByteOnly(std::string_view utf8, std::size_t width) {
  const std::string gbk = ToGbk(utf8);
  std::string out;
  for (std::size_t i = 0; i < gbk.size();) {
    // Single bytes, such as ASCII letters and digits, are skipped, not copied: "A" followed by one
    // double-byte character keeps only those two bytes.
    if (static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size()) {
      if (out.size() + 2 > width) break;
      out += gbk.substr(i, 2);
      i += 2;
    } else {
      ++i;
    }
  }
  return out;
}

void WriteU64(Packet& p, std::size_t at, std::int64_t value) {
  // Negative values are written as 0.
  std::uint64_t v = value < 0 ? 0 : static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) p[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void WriteCount(Packet& p, std::size_t at, std::int32_t value) {
  p.SetU32(at, static_cast<std::uint32_t>(std::max<std::int32_t>(0, value)));
}

void WriteSigned(Packet& p, std::size_t signAt, std::size_t magnitudeAt, std::int64_t value) {
  // Sign byte 0 means negative, 1 means zero or positive. For example, -250 gives sign 0 and
  // magnitude 250.
  p[signAt] = value < 0 ? 0 : 1;
  WriteU64(p, magnitudeAt, value < 0 ? -value : value);
}

}  // namespace

std::optional<int> SeatOfMask(std::uint8_t mask) {
  // Only the low four bits count, so 0x14 gives seat 2. A zero mask or a combined mask such as 3
  // gives no seat.
  switch (mask & 0x0F) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return std::nullopt;
  }
}

std::string ReadText(const Packet& p, std::size_t at, std::size_t width) {
  std::string out;
  // Stops at the first zero byte, at the end of the field or at the end of the packet, whichever
  // comes first.
  for (std::size_t i = at; i < at + width && i < kPacketSize && p[i] != 0; ++i) out += static_cast<char>(p[i]);
  return out;
}

// The first field is 16 bytes at offset 16, the second 228 bytes at offset 32.
LoginFields ReadLogin(const Packet& p) { return {ReadText(p, 16, 16), ReadText(p, 32, 228)}; }

Packet EnterResult(std::uint8_t result, int turnSeconds, std::string_view advertUrl) {
  Packet p = Packet::OfType(msg::EnterResult);
  // The turn clock gets a single byte, so it is clamped to 0..255.
  p[11] = static_cast<std::uint8_t>(std::clamp(turnSeconds, 0, 255));
  p[15] = result;
  // An advert address longer than the 100-byte field is left out entirely, not cut.
  if (advertUrl.size() <= 100) WriteBytes(p, 16, 100, advertUrl);
  return p;
}

Packet ReconnectResult(bool accepted) {
  Packet p = Packet::OfType(msg::ReconnectResult);
  p[15] = accepted ? 1 : 0;
  return p;
}

Packet SeatInfo(std::uint8_t recipientMask, std::uint8_t seatMask, const Profile& profile, bool ready) {
  Packet p = Packet::OfType(msg::SeatInfo, recipientMask);
  // Only the nickname is cut at a character boundary. Region, level name and tag keep only
  // double-byte characters, and account, face and voice fields are copied as raw bytes up to their
  // widths.
  WriteBytes(p, 16, 32, CutGbk(ToGbk(profile.nickname), 32));
  WriteBytes(p, 48, 16, profile.face);
  p[64] = profile.sex;
  WriteBytes(p, 72, 8, DoubleByteOnly(profile.region, 8));
  WriteU64(p, 80, profile.points);
  WriteU64(p, 88, profile.credit);
  WriteU64(p, 96, profile.wealth);
  // The level shown is derived from the points, not stored in the profile.
  WriteBytes(p, 112, 16, DoubleByteOnly(LevelName(LevelOf(profile.points)), 16));
  WriteCount(p, 152, profile.logins);
  WriteCount(p, 156, profile.disconnects);
  WriteCount(p, 160, profile.wins);
  WriteCount(p, 164, profile.losses);
  WriteBytes(p, 168, 16, profile.account);
  WriteBytes(p, 184, 24, DoubleByteOnly(profile.tag, 24));
  p[208] = ready ? 1 : 0;
  WriteBytes(p, 210, 8, profile.voiceA);
  WriteBytes(p, 218, 8, profile.voiceB);
  p[226] = seatMask;
  return p;
}

Packet PlayerReady(const std::string& account) {
  Packet p = Packet::OfType(msg::PlayerReady);
  p[15] = 1;
  WriteBytes(p, 16, 16, account);
  return p;
}

Packet PlayerGone(const std::string& account) {
  Packet p = Packet::OfType(msg::PlayerGone);
  WriteBytes(p, 16, 16, account);
  return p;
}

Packet PlayerLeft(std::uint8_t seatMask, std::uint8_t reason) {
  Packet p = Packet::OfType(msg::PlayerLeft, seatMask);
  p[15] = reason;
  return p;
}

Packet ForcedExit(std::string_view utf8Notice) {
  Packet p = Packet::OfType(msg::ForcedExit);
  WriteBytes(p, 16, 200, CutGbk(ToGbk(utf8Notice), 200));
  return p;
}

Packet ChatLine(std::uint8_t speakerMask, std::string_view gbkText) {
  Packet p = Packet::OfType(msg::ChatLine, speakerMask);
  // The text is already GBK, so it is only cut, not converted.
  WriteBytes(p, 16, 200, CutGbk(gbkText, 200));
  return p;
}

// Cut again so that a received line never ends in half a character.
std::string ReadChatText(const Packet& p) { return CutGbk(ReadText(p, 16, 200), 200); }

Packet RoundStart(CardCode wildCard, const std::vector<CardCode>& hand, const std::vector<CardCode>& wildCards) {
  Packet p = Packet::OfType(msg::RoundStart);
  const auto w = static_cast<std::uint32_t>(wildCard);
  // The wild card's top byte is masked to seven bits, so the high bit of byte 8 is always clear.
  p[8] = static_cast<std::uint8_t>((w >> 24) & 0x7F);
  p[9] = static_cast<std::uint8_t>(w >> 16);
  p[10] = static_cast<std::uint8_t>(w >> 8);
  p[11] = static_cast<std::uint8_t>(w);
  // At most 17 hand cards fit. The wild count goes in byte 96, limited to 4.
  for (std::size_t i = 0; i < hand.size() && i < 17; ++i) p.SetU32(16 + 4 * i, static_cast<std::uint32_t>(hand[i]));
  const std::size_t wilds = std::min<std::size_t>(wildCards.size(), 4);
  p[96] = static_cast<std::uint8_t>(wilds);
  for (std::size_t i = 0; i < wilds; ++i) p.SetU32(100 + 4 * i, static_cast<std::uint32_t>(wildCards[i]));
  return p;
}

Packet BidUpdate(std::uint8_t seatMask, std::uint8_t bid, std::uint8_t subCode, const std::array<CardCode, 3>* bottom) {
  Packet p = Packet::OfType(msg::BidUpdate, seatMask);
  p[11] = bid;
  p[15] = subCode;
  // The three bottom cards are written only when a pointer is given.
  if (bottom)
    for (std::size_t i = 0; i < 3; ++i) p.SetU32(16 + 4 * i, static_cast<std::uint32_t>((*bottom)[i]));
  return p;
}

Packet TurnUpdate(std::uint8_t actorMask, std::uint8_t nextMask, bool trickOver, int pattern,
                  const std::vector<PlayedCard>& cards) {
  Packet p = Packet::OfType(msg::TurnUpdate, actorMask);
  p[11] = nextMask;
  p[15] = trickOver ? 1 : 0;
  const std::size_t n = std::min<std::size_t>(cards.size(), 20);
  p[17] = static_cast<std::uint8_t>(n);
  // With no cards, as in a pass, the pattern byte stays 0.
  p[18] = n > 0 ? static_cast<std::uint8_t>(pattern) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    const CardCode c = cards[i].card;
    std::uint8_t b0 = static_cast<std::uint8_t>(SuitBitOf(c) & 0x0F);
    // The high nibble, the rank a wild card stands for, is filled only for wild cards.
    if (IsWild(c)) b0 |= static_cast<std::uint8_t>((cards[i].standsFor & 0x0F) << 4);
    p[20 + 4 * i] = b0;
    p[21 + 4 * i] = static_cast<std::uint8_t>(RankOf(c));
    p[22 + 4 * i] = static_cast<std::uint8_t>(WildFlagOf(c));
    p[23 + 4 * i] = static_cast<std::uint8_t>(CardIdOf(c));
  }
  return p;
}

std::optional<PlayClaim> ReadPlay(const Packet& p) {
  PlayClaim claim;
  // Byte 15 decides: 1 is a pass, 2 is a play, and any other value is refused.
  if (p[15] == 1) {
    claim.pass = true;
    return claim;
  }
  if (p[15] != 2) return std::nullopt;
  const int wilds = p[16];
  const int n = p[17];
  claim.pattern = p[18];
  // A play needs 1..20 cards, a pattern of 1..12, and no more than 4 wilds, nor more wilds than
  // cards.
  if (n < 1 || n > 20 || wilds > 4 || wilds > n || claim.pattern < 1 || claim.pattern > 12) return std::nullopt;
  // Card ids are read one byte each from offset 20. Each wild takes four bytes from offset 40,
  // with its rank in the high nibble of the first byte and its id in the fourth.
  for (int i = 0; i < n; ++i) claim.ids.push_back(p[20 + i]);
  for (int i = 0; i < wilds; ++i) {
    claim.wildRanks.push_back(p[40 + 4 * i] >> 4);
    claim.wildIds.push_back(p[43 + 4 * i]);
  }
  return claim;
}

Packet RoundResult(const ResultSheet& sheet,
                   const std::array<std::pair<std::uint8_t, std::vector<CardCode>>, 2>& revealed) {
  Packet p = Packet::OfType(msg::RoundResult);
  // The stake is clamped at zero and written into bytes 8..11 with the most significant byte
  // first.
  const auto stake = static_cast<std::uint32_t>(std::max<std::int32_t>(0, sheet.roomStake));
  p[8] = static_cast<std::uint8_t>(stake >> 24);
  p[9] = static_cast<std::uint8_t>(stake >> 16);
  p[10] = static_cast<std::uint8_t>(stake >> 8);
  p[11] = static_cast<std::uint8_t>(stake);
  // Byte 15 is 1 when the sheet settles coins and 2 otherwise.
  p[15] = sheet.coins ? 1 : 2;
  for (std::size_t k = 0; k < 2; ++k) {
    p[176 + k] = revealed[k].first;
    const auto& cards = revealed[k].second;
    // Two revealed hands of up to 20 cards each, in 80-byte blocks from offset 16, each with its
    // owner's mask at 176 + k.
    for (std::size_t t = 0; t < cards.size() && t < 20; ++t)
      p.SetU32(16 + 80 * k + 4 * t, static_cast<std::uint32_t>(cards[t]));
  }
  p[182] = sheet.landlordSpring ? 1 : 0;
  p[183] = sheet.farmerSpring ? 1 : 0;
  for (std::size_t r = 0; r < 3; ++r) {
    const ResultRow& row = sheet.rows[r];
    p[184 + r] = row.seatMask;
    // For each row, the sign bytes sit together at 188 and 216, with their magnitudes in
    // eight-byte slots from 192 and 220.
    WriteSigned(p, 188 + r, 192 + 8 * r, row.total);
    WriteSigned(p, 216 + r, 220 + 8 * r, row.final);
    p[244 + r] = static_cast<std::uint8_t>(row.level);
  }
  return p;
}

}  // namespace zandorel::server
