// Texts go to the table in its code page (GBK); the server keeps them in UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace zandorel::server {

// UTF-8 to GBK bytes; a character GBK cannot hold becomes '?'.
std::string ToGbk(std::string_view utf8);
// GBK bytes to UTF-8, up to the first 0 byte; a byte sequence that is not GBK becomes U+FFFD.
std::string FromGbk(std::string_view gbk);

}  // namespace zandorel::server
