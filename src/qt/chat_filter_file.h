// The chat filter's words, read from the file that ships beside the program.
#pragma once
#include <string>
#include <vector>

namespace zandorel {

// The words of the filter file at `path`. A file that is missing or cannot be read gives no words:
// chat is then shown unfiltered, and one line on standard error says so.
std::vector<std::string> LoadChatFilterFile(const std::string& path);

}  // namespace zandorel
