/*
 * Converts text between the server's UTF-8 strings and the table's GBK bytes by passing it through
 * the wire text codec.
 */
#include "server/gbk.h"

#include <span>

#include "wire/text_codec.h"

namespace zandorel::server {

std::string ToGbk(std::string_view utf8) {
  std::vector<std::uint8_t> bytes = EncodeAnsi(std::string(utf8));
  return std::string(bytes.begin(), bytes.end());
}

std::string FromGbk(std::string_view gbk) {
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size());
  return DecodeMixed(bytes);
}

}  // namespace zandorel::server
