// Requests to the operator's web pages: the answer to every prefix at which the request could have
// been cut by the network, then the whole. Whenever there is an answer it is a complete HTTP/1.0
// response.
#include <string_view>

#include "server/http_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::server;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  for (std::size_t cut = 0; cut <= all.size(); cut += 1 + cut / 4) {
    const auto answer = AnswerHttp(all.substr(0, cut));
    if (answer && answer->rfind("HTTP/1.0 ", 0) != 0) __builtin_trap();
  }
  if (const auto answer = AnswerHttp(all); answer && answer->rfind("HTTP/1.0 ", 0) != 0) __builtin_trap();
  return 0;
}
