/*
 * Builds the advert picture as PNG bytes without an image library. Pixels draws the square's rows,
 * and StoredZlib wraps them in uncompressed deflate blocks closed by an Adler-32 sum. Chunk frames
 * each chunk with its big-endian length and a CRC-32, and AdvertPicturePng lays out the signature,
 * then IHDR, IDAT and IEND in that order.
 */
#include "server/advert_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zandorel::server {
namespace {

std::uint32_t Crc32(const std::string& bytes) {
  // The table is built once, on the first call.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, std::uint32_t(data.size()));
  // The CRC covers the type and the data, not the length.
  std::string typed = std::string(type) + data;
  png += typed;
  PutBig32(png, Crc32(typed));
}

// Rows of RGB pixels, each after its filter byte 0: a disc of coin colour with a darker rim.
std::string Pixels() {
  std::string rows;
  // For side 24 the centre is 11.5, outer is 11 and inner is 9, so corner (0,0), with d2 = 264.5,
  // gets the background. Each row is 1 + 24·3 = 73 bytes, 1752 in all.
  const double centre = (kAdvertPictureSide - 1) / 2.0, outer = kAdvertPictureSide / 2.0 - 1, inner = outer - 2;
  for (int y = 0; y < kAdvertPictureSide; ++y) {
    rows += '\0';
    for (int x = 0; x < kAdvertPictureSide; ++x) {
      const double dx = x - centre, dy = y - centre, d2 = dx * dx + dy * dy;
      unsigned colour = d2 <= inner * inner   ? kAdvertCoinColour
                        : d2 <= outer * outer ? 0xB07818u
                                              : kAdvertPictureBackground;
      rows += char(colour >> 16);
      rows += char((colour >> 8) & 0xFF);
      rows += char(colour & 0xFF);
    }
  }
  return rows;
}

// A zlib stream of stored (uncompressed) blocks: the picture is small, and no compressor is needed.
std::string StoredZlib(const std::string& raw) {
  std::string out("\x78\x01", 2);
  std::size_t at = 0;
  // A do-while, so that empty input still yields one final block. Each stored block carries at
  // most 65535 bytes, with its length little-endian followed by the length's complement.
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    out += char(last ? 1 : 0);
    out += char(n & 0xFF);
    out += char(n >> 8);
    out += char(~n & 0xFF);
    out += char((~n >> 8) & 0xFF);
    out.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string AdvertPicturePng() {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutBig32(header, kAdvertPictureSide);
  PutBig32(header, kAdvertPictureSide);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a sample, RGB, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", StoredZlib(Pixels()));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace zandorel::server
