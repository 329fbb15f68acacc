// Reading and writing the kinds of field that packets are made of: numbers of either byte order,
// cards, and texts in the three decodings. Used by the message codecs only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "wire/card.h"
#include "wire/packet.h"

namespace zandorel::wire::field {

// The numbers and cards are written inline: the server writes them for every play it announces.
inline std::uint64_t ReadU64(const Packet& p, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t b = 8; b-- > 0;) v = (v << 8) | p[at + b];
  return v;
}
inline void WriteU64(Packet& p, std::size_t at, std::uint64_t value) {
  for (std::size_t b = 0; b < 8; ++b) p[at + b] = std::uint8_t(value >> (8 * b));
}
// Most significant byte first.
inline std::uint32_t ReadU32BigEndian(const Packet& p, std::size_t at) {
  return (std::uint32_t(p[at]) << 24) | (std::uint32_t(p[at + 1]) << 16) | (std::uint32_t(p[at + 2]) << 8) |
         p[at + 3];
}
inline void WriteU32BigEndian(Packet& p, std::size_t at, std::uint32_t value) {
  for (std::size_t b = 0; b < 4; ++b) p[at + b] = std::uint8_t(value >> (24 - 8 * b));
}

inline CardCode ReadCard(const Packet& p, std::size_t at) { return CardCode(p.U32(at)); }
inline void WriteCard(Packet& p, std::size_t at, CardCode card) { p.SetU32(at, std::uint32_t(card)); }

// True when the low four bits name exactly one seat.
inline bool IsSeatMask(std::uint8_t mask) {
  const int m = mask & 0x0F;
  return m == 1 || m == 2 || m == 4;
}

// Text fields of `width` bytes from `at`, held as UTF-8.
std::string ReadSingleByte(const Packet& p, std::size_t at, std::size_t width);
std::string ReadMixed(const Packet& p, std::size_t at, std::size_t width);
std::string ReadDoubleByte(const Packet& p, std::size_t at, std::size_t width);
// Writing: a character the code page lacks becomes '?'. Single-byte fields take one byte per
// character (a character that needs two becomes '?'); mixed fields are cut to the width without
// splitting a character; double-byte fields carry only characters that take two bytes, the others
// are left out. Returns the number of bytes written.
std::size_t WriteSingleByte(Packet& p, std::size_t at, std::size_t width, const std::string& utf8);
std::size_t WriteMixed(Packet& p, std::size_t at, std::size_t width, const std::string& utf8);
std::size_t WriteDoubleByte(Packet& p, std::size_t at, std::size_t width, const std::string& utf8);

}  // namespace zandorel::wire::field
