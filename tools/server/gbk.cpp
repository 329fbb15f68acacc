#include "server/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace zandorel::server {
namespace {

// Converts character by character so that one bad character costs only itself.
std::string Convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char buffer[16];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += '?';
      ++in;
      --inLeft;
      // Skip the continuation bytes of a UTF-8 character that could not be converted.
      while (inLeft > 0 && from[0] == 'U' && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
        ++in;
        --inLeft;
      }
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }
std::string FromGbk(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }

}  // namespace zandorel::server
