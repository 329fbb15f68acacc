/*
 * Turns each client message into a packet and back. Encoders start from Packet::OfType with the
 * type and, for most messages, the seat mask, then fill fixed offsets that the decoders read
 * again. The generic Decode has already checked the type byte before DecodeBody runs. Only the two
 * logins can fail to encode, and only Play and SeatStatus can fail to decode.
 */
#include "wire/from_client.h"

#include "wire/fields.h"
#include "wire/text_codec.h"

namespace zandorel::wire::from_client {

namespace {

using namespace field;

// The play's ids run from 20 to the wild records at 40, which leaves room for the 20 ids that
// kMaxPlayCards allows. Four 4-byte wild records then end at 56.
constexpr std::size_t kAccountAt = 16, kAccountWidth = 16;
// The ticket reads back as the 228 bytes from 32 to 260.
constexpr std::size_t kTicketAt = 32, kTicketEnd = 260;  // the stamp follows the ticket
constexpr std::size_t kWildCountAt = 16, kCountAt = 17, kPatternAt = 18, kIdsAt = 20, kWildsAt = 40;
constexpr std::size_t kChatAt = 16, kChatWidth = 200;

// Encoders put these in byte 15, and decoders compare them with SubCode().
constexpr std::uint8_t kPassCode = 1, kPlayCode = 2;

// One byte per character from `at` on; false for a character that takes two bytes or has no code,
// or a text that runs past the packet.
bool WriteLoginText(Packet& p, std::size_t at, const std::string& utf8) {
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    std::optional<std::uint16_t> code = AnsiCode(cp);
    // kReplacementChar fails even when the code page has a code for it. The packet end is checked
    // before each byte, so an overlong text fails instead of being cut.
    if (cp == kReplacementChar || !code || *code > 0xFF || at >= kPacketSize) return false;
    p[at++] = std::uint8_t(*code);
  }
  return true;
}

std::optional<Packet> EncodeLogin(std::uint8_t type, const std::string& account, const std::string& ticket) {
  Packet p = Packet::OfType(type);
  // If either text fails, the result is nullopt, never a partly filled packet.
  if (!WriteLoginText(p, kAccountAt, account) || !WriteLoginText(p, kTicketAt, ticket)) return std::nullopt;
  return p;
}

void DecodeLogin(const Packet& p, std::string& account, std::string& ticket) {
  account = ReadSingleByte(p, kAccountAt, kAccountWidth);
  // Reads are bounded by width, not by what was written, so an account longer than 16 characters
  // comes back cut to 16 bytes.
  ticket = ReadSingleByte(p, kTicketAt, kTicketEnd - kTicketAt);
}

}  // namespace

std::optional<Packet> Encode(const EnterTable& m) { return EncodeLogin(m.kType, m.account, m.ticket); }

std::optional<DecodeError> DecodeBody(const Packet& p, EnterTable& out) {
  DecodeLogin(p, out.account, out.ticket);
  return std::nullopt;
}

std::optional<Packet> Encode(const ReconnectRequest& m) {
  std::optional<Packet> p = EncodeLogin(m.kType, m.account, m.ticket);
  // The stamp is added only when both texts encoded.
  if (p) p->SetStamp(m.stamp);
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, ReconnectRequest& out) {
  DecodeLogin(p, out.account, out.ticket);
  out.stamp = p.Stamp();
  return std::nullopt;
}

Packet Encode(const Bid& m) {
  Packet p = Packet::OfType(m.kType, m.seatMask);
  // Any byte is sent as the bid and read back unchanged.
  p[11] = m.bid;
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, Bid& out) {
  out.seatMask = p.SeatMask();
  out.bid = p.Value();
  return std::nullopt;
}

Packet Encode(const Play& m) {
  Packet p = Packet::OfType(m.kType, m.seatMask);
  if (m.pass) {
    // A pass writes only the sub-code; the rest of the body stays as OfType made it.
    p[15] = kPassCode;
    return p;
  }
  p[15] = kPlayCode;
  p[kWildCountAt] = m.wildCount;
  p[kCountAt] = m.count;
  p[kPatternAt] = m.pattern;
  // Each loop also stops at its array's end, so writes stay within bytes 20 to 39 for ids and 40
  // to 55 for wild records.
  for (std::size_t t = 0; t < m.count && t < m.cardIds.size(); ++t) p[kIdsAt + t] = m.cardIds[t];
  for (std::size_t i = 0; i < m.wildCount && i < m.wilds.size(); ++i) {
    const WildRecord& w = m.wilds[i];
    const std::size_t at = kWildsAt + 4 * i;
    // standsFor fills the high four bits and suitBit the low four; for example, 9 and 2 give 0x92.
    p[at] = std::uint8_t(((w.standsFor & 0x0F) << 4) | (w.suitBit & 0x0F));
    p[at + 1] = w.rank;
    p[at + 2] = w.wildFlag;
    p[at + 3] = w.cardId;
  }
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, Play& out) {
  out.seatMask = p.SeatMask();
  if (p.SubCode() == kPassCode) {
    out.pass = true;
    return std::nullopt;
  }
  if (p.SubCode() != kPlayCode) return DecodeError::UnknownSubCode;
  // Both counts are checked before anything is copied, so the loops below can index the fixed
  // arrays directly. For example, a count byte of 21 fails with CountTooLarge.
  if (p[kCountAt] > kMaxPlayCards || p[kWildCountAt] > kMaxWildRecords) return DecodeError::CountTooLarge;
  out.wildCount = p[kWildCountAt];
  out.count = p[kCountAt];
  out.pattern = p[kPatternAt];
  for (std::size_t t = 0; t < out.count; ++t) out.cardIds[t] = p[kIdsAt + t];
  for (std::size_t i = 0; i < out.wildCount; ++i) {
    const std::size_t at = kWildsAt + 4 * i;
    // The packed byte splits back the same way: 0x92 gives standsFor 9 and suitBit 2.
    out.wilds[i] = {std::uint8_t(p[at] >> 4), std::uint8_t(p[at] & 0x0F), p[at + 1], p[at + 2], p[at + 3]};
  }
  return std::nullopt;
}

Packet Encode(const SeatStatus& m) {
  Packet p = Packet::OfType(m.kType, m.seatMask);
  p[15] = m.ready ? 1 : 0;
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, SeatStatus& out) {
  // Only sub-codes 0 and 1 are accepted, and 1 reads as ready.
  if (p.SubCode() > 1) return DecodeError::UnknownSubCode;
  out.seatMask = p.SeatMask();
  out.ready = p.SubCode() == 1;
  return std::nullopt;
}

Packet Encode(const ChatSend& m) {
  Packet p = Packet::OfType(m.kType, m.seatMask);
  // A hundred characters take at most the 200 bytes of the field.
  WriteMixed(p, kChatAt, kChatWidth, FirstChars(m.text, kMaxChatChars));
  return p;
}

std::optional<DecodeError> DecodeBody(const Packet& p, ChatSend& out) {
  out.seatMask = p.SeatMask();
  // No 100-character limit applies here; the whole 200-byte field is read.
  out.text = ReadMixed(p, kChatAt, kChatWidth);
  return std::nullopt;
}

Packet Encode(const KeepAlive& m) { return Packet::OfType(m.kType, m.seatMask); }

std::optional<DecodeError> DecodeBody(const Packet& p, KeepAlive& out) {
  out.seatMask = p.SeatMask();
  return std::nullopt;
}

}  // namespace zandorel::wire::from_client
