// The operator's web pages that the table client opens: the two advert panels and the rules page.
// Only GET and HEAD of these fixed paths are answered; nothing in a request reaches a file name.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zandorel::server {

inline constexpr std::size_t kMaxRequestHead = 8192;

// The complete HTTP/1.0 answer to a request head (everything up to the blank line), or nothing
// while the head is incomplete and still within its size limit.
std::optional<std::string> AnswerHttp(std::string_view received);

}  // namespace zandorel::server
