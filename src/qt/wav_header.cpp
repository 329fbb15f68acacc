#include "qt/wav_header.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace zandorel {

namespace {

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Chunks before the format chunk (a list of tags, say) are skipped; a file that hides its format
// behind more of them than this is not worth waiting for.
constexpr int kMaxSkippedChunks = 16;

}  // namespace

bool IsPlayableWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return false;
  for (int i = 0; i <= kMaxSkippedChunks; ++i) {
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    const std::uint32_t size = Le32(head.data() + 4);
    if (std::memcmp(head.data(), "fmt ", 4) != 0) {
      // Chunks are padded to an even length.
      if (!in.seekg(std::streamoff(size) + (size & 1), std::ios::cur)) return false;
      continue;
    }
    std::array<unsigned char, 16> fmt{};
    if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return false;
    const std::uint16_t format = Le16(fmt.data());
    const std::uint16_t channels = Le16(fmt.data() + 2);
    const std::uint32_t rate = Le32(fmt.data() + 4);
    const std::uint16_t bits = Le16(fmt.data() + 14);
    return (format == kFormatPcm || format == kFormatExtensible) && channels >= 1 && channels <= 2 && rate > 0 &&
           (bits == 8 || bits == 16);
  }
  return false;
}

}  // namespace zandorel
