// The real reference server for end-to-end tests: started on free ports with its own data folder
// and secret, and tickets made as a lobby makes them.
#pragma once
#include <ctime>
#include <fstream>

#include "e2e_support.h"
#include "server/ticket.h"

namespace zandorel::e2e {

inline constexpr const char* kSecret = "end-to-end-secret-0123456789abcdef";

// zandorel-server on free ports with its own data folder; ends with the test.
class ServerProcess {
 public:
  ServerProcess(const std::string& folder, const std::vector<std::string>& extra) {
    const std::string secret = folder + "/secret";
    {
      std::ofstream out(secret);
      out << kSecret << "\n";
    }
    chmod(secret.c_str(), 0600);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      const int log = open((folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(log, 2);
      const int none = open("/dev/null", O_RDONLY);
      dup2(none, 0);
      std::vector<std::string> all = {BinDir() + "/zandorel-server", "--port", "0", "--http-port", "0", "--data",
                                      folder + "/data", "--secret-file", secret};
      all.insert(all.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    pollfd pf{out[0], POLLIN, 0};
    while (line.size() < 64 && poll(&pf, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    std::sscanf(line.c_str(), "listening %d %d", &port_, &httpPort_);
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int httpPort_ = 0;
};

inline std::string TicketFor(const std::string& account, std::int64_t fromNow) {
  return server::MakeTicket(kSecret, account, static_cast<std::int64_t>(std::time(nullptr)) + fromNow);
}

}  // namespace zandorel::e2e
