/*
 * Reads cut the requested span to the packet and pass those bytes to the text codec. Writers look
 * up each UTF-8 code point with AnsiCode, and a code above 0xFF takes two bytes, lead byte first.
 * Each writer stops at the field width or the packet end, returns the bytes it wrote, and leaves
 * the rest of the field untouched.
 */
#include "wire/fields.h"

#include <span>

#include "wire/text_codec.h"

namespace zandorel::wire::field {

namespace {

std::span<const std::uint8_t> Field(const Packet& p, std::size_t at, std::size_t width) {
  // An offset at or past the end yields no bytes at all.
  if (at >= kPacketSize) return {};
  // Near the end of the packet the width shrinks to what remains.
  return std::span(p.bytes).subspan(at, std::min(width, kPacketSize - at));
}

}  // namespace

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
    // Always one byte per character: a character with no code, or with a two-byte code, writes
    // '?'.
    p[at + n++] = code && *code <= 0xFF ? std::uint8_t(*code) : std::uint8_t('?');
  }
  return n;
}

std::size_t WriteMixed(Packet& p, std::size_t at, std::size_t width, const std::string& utf8) {
  std::size_t n = 0;
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    const std::uint16_t code = AnsiCode(cp).value_or('?');
    const std::size_t size = code > 0xFF ? 2 : 1;
    // A two-byte character that does not fit whole ends the write.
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
    // Characters with no code or with a one-byte code are skipped and take no room.
    if (!code || *code <= 0xFF) continue;
    if (n + 2 > width || at + n + 2 > kPacketSize) break;
    p[at + n++] = std::uint8_t(*code >> 8);
    p[at + n++] = std::uint8_t(*code & 0xFF);
  }
  return n;
}

}  // namespace zandorel::wire::field
