/*
 * Converts text between the UTF-8 the program holds and the GBK bytes of packet fields. Two lazily
 * built Converter statics wrap iconv descriptors, one from GBK to UTF-32LE and one back, each
 * serialised by its own mutex. Decoding walks a field byte by byte or pair by pair, turns each
 * unit into one code point through DecodeBytes and appends it with AppendUtf8. Encoding splits
 * UTF-8 into code points, maps each through the cached AnsiCode and writes one or two bytes. Bad
 * input decodes to U+FFFD, and characters GBK lacks encode as '?'.
 */
#include "wire/text_codec.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace zandorel {

namespace {

// One conversion descriptor per direction, opened once; every call runs on one thread at a time.
class Converter {
 public:
  // iconv_open returns iconv_t(-1) on failure; that value is kept, so Convert then fails on every
  // call and the destructor closes nothing.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != iconv_t(-1)) iconv_close(cd_);
  }
  // Converts the whole input; false when any of it is invalid or incomplete.
  bool Convert(const char* in, std::size_t inLen, std::string& out) {
    if (cd_ == iconv_t(-1)) return false;
    std::lock_guard lock(mutex_);
    // Resets the descriptor's conversion state, so a call cut short by an error leaves nothing
    // behind for the next one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 64> buf{};
    char* inp = const_cast<char*>(in);
    std::size_t inLeft = inLen;
    out.clear();
    // The 64-byte buffer holds 16 UTF-32 characters. Longer output makes iconv stop with E2BIG,
    // and the loop keeps what was made and calls again; invalid or incomplete input ends the loop
    // with false.
    while (inLeft > 0) {
      char* outp = buf.data();
      std::size_t outLeft = buf.size();
      std::size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
      out.append(buf.data(), buf.size() - outLeft);
      if (r == std::size_t(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

Converter& FromGbk() {
  static Converter c("UTF-32LE", "GBK");
  return c;
}
Converter& ToGbk() {
  static Converter c("GBK", "UTF-32LE");
  return c;
}

std::optional<char32_t> DecodeBytes(const char* bytes, std::size_t n) {
  std::string out;
  // Exactly four bytes means exactly one code point. Bytes that decode to two characters or to
  // none are rejected, so a pair such as 'A','B' gives the callers the replacement character.
  if (!FromGbk().Convert(bytes, n, out) || out.size() != 4) return std::nullopt;
  return char32_t(std::uint8_t(out[0]) | (std::uint8_t(out[1]) << 8) | (std::uint8_t(out[2]) << 16) |
                  (std::uint32_t(std::uint8_t(out[3])) << 24));
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  // Values past U+10FFFF and surrogates cannot be encoded, so they become U+FFFD. Example: U+00E9
  // takes the two-byte branch, 0xC0|3 then 0x80|0x29, giving C3 A9.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::u32string Utf8ToCodePoints(const std::string& s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = std::uint8_t(s[i]);
    // The lead bits pick the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a
    // continuation byte, or 0xF8 and above, gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + std::size_t(len) > s.size()) {
      out += kReplacementChar;
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = std::uint8_t(s[i + std::size_t(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // kMin rejects overlong forms. Each failure consumes only one byte, so C0 80 gives two
    // replacements: C0 80 decodes to 0, which is below 0x80, and the lone 80 then has no valid
    // lead.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += kReplacementChar;
      ++i;
      continue;
    }
    out += cp;
    i += std::size_t(len);
  }
  return out;
}

std::string CodePointsToUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

std::size_t CharCount(const std::string& utf8) { return Utf8ToCodePoints(utf8).size(); }

std::string FirstChars(const std::string& utf8, std::size_t n) {
  auto cps = Utf8ToCodePoints(utf8);
  if (cps.size() > n) cps.resize(n);
  return CodePointsToUtf8(cps);
}

std::optional<std::uint16_t> AnsiCode(char32_t cp) {
  if (cp < 0x80) return std::uint16_t(cp);
  static std::mutex mutex;
  // Misses are cached too, so a character GBK lacks is looked up only once.
  static std::unordered_map<char32_t, std::optional<std::uint16_t>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(cp); it != cache.end()) return it->second;
  std::array<char, 4> in{char(cp & 0xFF), char((cp >> 8) & 0xFF), char((cp >> 16) & 0xFF), char(cp >> 24)};
  std::string out;
  std::optional<std::uint16_t> code;
  if (ToGbk().Convert(in.data(), in.size(), out)) {
    if (out.size() == 1) code = std::uint8_t(out[0]);
    // A two-byte result keeps its lead byte in the high eight bits; any other length leaves no
    // code.
    if (out.size() == 2) code = std::uint16_t((std::uint8_t(out[0]) << 8) | std::uint8_t(out[1]));
  }
  cache[cp] = code;
  return code;
}

char32_t DecodeAnsiByte(std::uint8_t b) {
  if (b < 0x80) return b;
  char c = char(b);
  return DecodeBytes(&c, 1).value_or(kReplacementChar);
}

char32_t DecodeAnsiPair(std::uint8_t lead, std::uint8_t trail) {
  char bytes[2] = {char(lead), char(trail)};
  return DecodeBytes(bytes, 2).value_or(kReplacementChar);
}

std::string DecodeSingleByte(std::span<const std::uint8_t> field) {
  std::string out;
  for (std::uint8_t b : field) {
    if (b == 0) break;
    AppendUtf8(out, DecodeAnsiByte(b));
  }
  return out;
}

std::string DecodeMixed(std::span<const std::uint8_t> field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    std::uint8_t b = field[i];
    if (b == 0) break;
    // A high byte followed by a non-zero byte is taken as a pair. With 0 or the field's end after
    // it, the byte is decoded alone. Example: B0 A1 'a' 0 gives one pair, then 'a', then stops.
    if (b >= 0x80 && i + 1 < field.size() && field[i + 1] != 0) {
      AppendUtf8(out, DecodeAnsiPair(b, field[i + 1]));
      ++i;
    } else {
      // A lead byte in the field's last byte stands alone.
      AppendUtf8(out, DecodeAnsiByte(b));
    }
  }
  return out;
}

std::string DecodeDoubleByte(std::span<const std::uint8_t> field) {
  std::string out;
  // Steps two bytes at a time. An odd last byte is never read, so an 8-byte field holds at most
  // four pairs.
  for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
    std::uint8_t hi = field[i], lo = field[i + 1];
    if (hi == 0) break;
    if (hi >= 0x80) {
      AppendUtf8(out, DecodeAnsiPair(hi, lo));
    } else {
      // A pair whose high byte is a single-byte character holds up to two of them.
      AppendUtf8(out, hi);
      if (lo != 0) AppendUtf8(out, DecodeAnsiByte(lo));
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeAnsi(const std::string& utf8) {
  std::vector<std::uint8_t> out;
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    auto code = AnsiCode(cp);
    if (!code) {
      out.push_back('?');
    } else if (*code > 0xFF) {
      out.push_back(std::uint8_t(*code >> 8));
      out.push_back(std::uint8_t(*code & 0xFF));
    } else {
      out.push_back(std::uint8_t(*code));
    }
  }
  return out;
}

}  // namespace zandorel
