// Reading and writing the kinds of field that packets are made of: numbers of either byte order,
// cards, and texts in the three decodings. Used by the message codecs only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "wire/card.h"
#include "wire/packet.h"

namespace zandorel::wire::field {

std::uint64_t ReadU64(const Packet& p, std::size_t at);
void WriteU64(Packet& p, std::size_t at, std::uint64_t value);
// Most significant byte first.
std::uint32_t ReadU32BigEndian(const Packet& p, std::size_t at);
void WriteU32BigEndian(Packet& p, std::size_t at, std::uint32_t value);

CardCode ReadCard(const Packet& p, std::size_t at);
void WriteCard(Packet& p, std::size_t at, CardCode card);

// True when the low four bits name exactly one seat.
bool IsSeatMask(std::uint8_t mask);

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
