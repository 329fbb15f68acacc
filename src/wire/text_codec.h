// Texts on the wire are in the GBK code page; the program holds UTF-8. These convert between the two
// one character at a time, as the packet fields need.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zandorel {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// UTF-8 to code points; a malformed sequence gives one replacement character per bad byte.
std::u32string Utf8ToCodePoints(const std::string& utf8);
std::string CodePointsToUtf8(const std::u32string& text);
void AppendUtf8(std::string& out, char32_t cp);
// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(const std::string& utf8);
// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& utf8, std::size_t n);

// The character's code in the ANSI code page: 0..0xFF for a single-byte character, a two-byte code
// (lead byte high) for a double-byte one; nothing when the code page has no such character.
std::optional<std::uint16_t> AnsiCode(char32_t cp);

// Decoding a byte or a byte pair of the code page; the replacement character when invalid.
char32_t DecodeAnsiByte(std::uint8_t b);
char32_t DecodeAnsiPair(std::uint8_t lead, std::uint8_t trail);

// The three decodings of text fields inside packets. A field ends at its first 0 byte (double-byte:
// at a pair whose first byte is 0) or at its width.
std::string DecodeSingleByte(std::span<const std::uint8_t> field);
std::string DecodeMixed(std::span<const std::uint8_t> field);
std::string DecodeDoubleByte(std::span<const std::uint8_t> field);

// Encodes a UTF-8 text in the code page; characters that cannot be encoded become '?'.
std::vector<std::uint8_t> EncodeAnsi(const std::string& utf8);

}  // namespace zandorel
