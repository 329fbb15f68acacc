// zandorel-server: the reference game server with bots. See options.h for the command line.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>

#include "server/account_store.h"
#include "server/deal_file.h"
#include "server/game_server.h"
#include "server/options.h"
#include "server/secret_file.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
  using namespace zandorel::server;
  // Standard input, output and error are taken even when the caller closed them, so that no socket
  // is ever mistaken for the console.
  for (int fd = 0; fd < 3; ++fd)
    if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  ::umask(077);  // the account database is nobody else's business
  // Every link is a descriptor: the soft limit (often 1024) is raised to the hard one, so that the
  // server's own limits on connections, not the system's, decide whom it refuses.
  if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  std::string error;
  auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "zandorel-server: " << error << "\nusage: zandorel-server --port P --http-port H --data DIR"
              << " --secret-file F [--turn-seconds N] [--bid-seconds N] [--bot-delay SECONDS] [--wild on|off] [--seed N]"
              << " [--host A] [--stake N] [--start-gold N] [--grace SECONDS] [--deal-file F] [--bot-chat on|off]"
              << " [--max-db-pages N]\n";
    return 2;
  }
  ServerConfig config = options->config;
  if (!options->dealFile.empty()) {
    auto deals = LoadDeals(options->dealFile, error);
    if (!deals) {
      std::cerr << "zandorel-server: " << error << '\n';
      return 2;
    }
    config.table.deals = std::move(*deals);
  }
  const auto secret = LoadSecret(options->secretFile, error);
  if (!secret) {
    std::cerr << "zandorel-server: " << error << '\n';
    return 1;
  }
  if (::mkdir(options->dataDir.c_str(), 0700) != 0 && errno != EEXIST) {
    std::cerr << "zandorel-server: cannot create " << options->dataDir << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  StoreOptions storeOptions;
  storeOptions.maxPages = options->maxDbPages;
  // Fault tests only: slow ledger commits, announced on standard error (see StoreOptions).
  if (const char* slow = std::getenv("ZANDOREL_SLOW_LEDGER_MS")) storeOptions.slowLedgerMs = std::clamp(std::atoi(slow), 0, 10000);
  auto store = AccountStore::Open(options->dataDir + "/accounts.sqlite", error, storeOptions);
  if (!store) {
    std::cerr << "zandorel-server: account store: " << error << '\n';
    return 1;
  }
  config.secret = *secret;
  // Recording the game connections' traffic (fuzz seeds): ZANDOREL_RECORD names an existing folder.
  if (const char* record = std::getenv("ZANDOREL_RECORD")) config.recordDir = record;
  if (!options->seeded) config.seed = std::random_device{}();
  GameServer server(config, *store);
  if (!server.Listen(error)) {
    std::cerr << "zandorel-server: " << error << '\n';
    return 1;
  }
  std::cout << "listening " << server.port() << ' ' << server.httpPort() << std::endl;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);
  // Started in the background of a terminal, reading the console must fail rather than stop us.
  std::signal(SIGTTIN, SIG_IGN);
  server.WatchConsole(STDIN_FILENO);
  server.Run(stopRequested);
  std::cerr << "zandorel-server: stopped after " << server.RoundsPlayed() << " rounds\n";
  return 0;
}
