/*
 * Reads the whole file in binary and hands its text to ParseChatFilter; a failed read gives no
 * words.
 */
#include "qt/chat_filter_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "flow/chat_filter.h"

namespace zandorel {

std::vector<std::string> LoadChatFilterFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    std::fprintf(stderr, "zandorel: cannot read the chat filter %s; chat is shown unfiltered\n", path.c_str());
    return {};
  }
  return ParseChatFilter(text.str());
}

}  // namespace zandorel
