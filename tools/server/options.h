// The server's command line:
//   zandorel-server --port P --http-port H --data DIR --secret-file F [--turn-seconds N]
//                   [--bot-delay SECONDS] [--wild on|off] [--seed N] [--host A] [--stake N]
//                   [--start-gold N] [--grace SECONDS] [--deal-file F] [--bot-chat on|off]
//                   [--max-db-pages N]
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "server/game_server.h"

namespace zandorel::server {

struct Options {
  ServerConfig config;  // everything but the secret
  std::string dataDir;
  std::string secretFile;
  bool seeded = false;
  std::string dealFile;  // empty: shuffled deals
  std::int64_t maxDbPages = 0;  // 0: SQLite's own page limit
};

// Nothing, with `error` set, for an unknown option, a missing value or a value out of range.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace zandorel::server
