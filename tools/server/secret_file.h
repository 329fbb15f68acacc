// The ticket secret shared with the lobby lives in a file named by the operator; there is never a
// built-in one.
#pragma once
#include <optional>
#include <string>

namespace zandorel::server {

// The secret (the file's first line, at least 16 characters), or nothing with `error` set. A file
// that others than its owner may write is refused: whoever can change it can forge tickets.
std::optional<std::string> LoadSecret(const std::string& path, std::string& error);

}  // namespace zandorel::server
