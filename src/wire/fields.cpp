#include "wire/fields.h"

#include <span>

#include "wire/text_codec.h"

namespace zandorel::wire::field {

namespace {

std::span<const std::uint8_t> Field(const Packet& p, std::size_t at, std::size_t width) {
  if (at >= kPacketSize) return {};
  return std::span(p.bytes).subspan(at, std::min(width, kPacketSize - at));
}

}  // namespace

std::uint64_t ReadU64(const Packet& p, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t b = 8; b-- > 0;) v = (v << 8) | p[at + b];
  return v;
}

void WriteU64(Packet& p, std::size_t at, std::uint64_t value) {
  for (std::size_t b = 0; b < 8; ++b) p[at + b] = std::uint8_t(value >> (8 * b));
}

std::uint32_t ReadU32BigEndian(const Packet& p, std::size_t at) {
  return (std::uint32_t(p[at]) << 24) | (std::uint32_t(p[at + 1]) << 16) | (std::uint32_t(p[at + 2]) << 8) |
         p[at + 3];
}

void WriteU32BigEndian(Packet& p, std::size_t at, std::uint32_t value) {
  for (std::size_t b = 0; b < 4; ++b) p[at + b] = std::uint8_t(value >> (24 - 8 * b));
}

CardCode ReadCard(const Packet& p, std::size_t at) { return CardCode(p.U32(at)); }
void WriteCard(Packet& p, std::size_t at, CardCode card) { p.SetU32(at, std::uint32_t(card)); }

bool IsSeatMask(std::uint8_t mask) {
  const int m = mask & 0x0F;
  return m == 1 || m == 2 || m == 4;
}

std::string ReadSingleByte(const Packet& p, std::size_t at, std::size_t width) {
  return DecodeSingleByte(Field(p, at, width));
}
std::string ReadMixed(const Packet& p, std::size_t at, std::size_t width) { return DecodeMixed(Field(p, at, width)); }
std::string ReadDoubleByte(const Packet& p, std::size_t at, std::size_t width) {
  return DecodeDoubleByte(Field(p, at, width));
}

std::size_t WriteSingleByte(Packet& p, std::size_t at, std::size_t width, const std::string& utf8) {
  std::size_t n = 0;
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    if (n >= width || at + n >= kPacketSize) break;
    std::optional<std::uint16_t> code = AnsiCode(cp);
    p[at + n++] = code && *code <= 0xFF ? std::uint8_t(*code) : std::uint8_t('?');
  }
  return n;
}

std::size_t WriteMixed(Packet& p, std::size_t at, std::size_t width, const std::string& utf8) {
  std::size_t n = 0;
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    const std::uint16_t code = AnsiCode(cp).value_or('?');
    const std::size_t size = code > 0xFF ? 2 : 1;
    if (n + size > width || at + n + size > kPacketSize) break;
    if (size == 2) p[at + n++] = std::uint8_t(code >> 8);
    p[at + n++] = std::uint8_t(code & 0xFF);
  }
  return n;
}

std::size_t WriteDoubleByte(Packet& p, std::size_t at, std::size_t width, const std::string& utf8) {
  std::size_t n = 0;
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    std::optional<std::uint16_t> code = AnsiCode(cp);
    if (!code || *code <= 0xFF) continue;
    if (n + 2 > width || at + n + 2 > kPacketSize) break;
    p[at + n++] = std::uint8_t(*code >> 8);
    p[at + n++] = std::uint8_t(*code & 0xFF);
  }
  return n;
}

}  // namespace zandorel::wire::field
