// The reference server as a process for end-to-end tests: free or fixed ports, its own data
// folder, operator commands on its standard input, and tickets made as a lobby makes them.
#pragma once
#include <ctime>
#include <fstream>
#include <sstream>

#include "e2e_support.h"
#include "server/ticket.h"

namespace zandorel::e2e {

inline constexpr const char* kServerSecret = "end-to-end-secret-0123456789abcdef";

inline std::string TicketFor(const std::string& account, std::int64_t fromNow) {
  return server::MakeTicket(kServerSecret, account, static_cast<std::int64_t>(std::time(nullptr)) + fromNow);
}

// zandorel-server with its own data folder; ends with the test. A server started again in the same
// folder (and on the same port) keeps the accounts and loses the tables, as after a restart.
class ServerProcess {
 public:
  ServerProcess(const std::string& folder, const std::vector<std::string>& extra, int port = 0,
                std::vector<std::string> env = {})
      : folder_(folder) {
    const std::string secret = folder + "/secret";
    {
      std::ofstream out(secret);
      out << kServerSecret << "\n";
    }
    chmod(secret.c_str(), 0600);
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      const int log = open((folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(log, 2);
      dup2(in[0], 0);
      for (auto& e : env) putenv(e.data());
      std::vector<std::string> all = {BinDir() + "/zandorel-server", "--port", std::to_string(port), "--http-port", "0",
                                      "--data", folder + "/data", "--secret-file", secret};
      all.insert(all.end(), extra.begin(), extra.end());
      Exec(all);
    }
    close(out[1]);
    close(in[0]);
    console_ = in[1];
    std::string line;
    char c;
    pollfd pf{out[0], POLLIN, 0};
    while (line.size() < 64 && poll(&pf, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    std::sscanf(line.c_str(), "listening %d %d", &port_, &httpPort_);
  }
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  // An operator command on the server's standard input.
  void Command(const std::string& line) {
    const std::string l = line + "\n";
    if (console_ >= 0) (void)!write(console_, l.data(), l.size());
  }
  void Stop() {
    if (console_ >= 0) close(console_);
    console_ = -1;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      kill(pid_, SIGCONT);  // a frozen server takes its SIGTERM once it runs again
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  // Ends the server at once (SIGKILL), as a crash or the machine's out-of-memory killer would.
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (console_ >= 0) close(console_);
    console_ = -1;
  }
  // Holds the server still (SIGSTOP): its links stay open, so the clients keep their tables as they
  // are, but it answers nothing and deals nothing until it is stopped.
  void Freeze() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
  }
  // An operator command whose answer begins with `answer`: the answer line (without its time and
  // "operator: "), once the log shows it; empty when it does not come in time.
  std::string Ask(const std::string& line, const std::string& answer, std::chrono::milliseconds limit = 5s) {
    const std::string mark = "operator: " + answer;
    const auto count = [&](const std::string& log) {
      std::size_t n = 0;
      for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) ++n;
      return n;
    };
    const std::size_t before = count(Log());
    Command(line);
    std::string out;
    Eventually(
        [&] {
          const std::string log = Log();
          if (count(log) <= before) return false;
          // The server writes each line at once, but the file may be read while the write is under
          // way: a line counts once its end is there.
          const std::size_t at = log.rfind(mark) + std::string("operator: ").size();
          const std::size_t end = log.find('\n', at);
          if (end == std::string::npos) return false;
          out = log.substr(at, end - at);
          return true;
        },
        limit);
    return out;
  }
  std::string Log() const {
    std::ifstream in(folder_ + "/server.log");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int console_ = -1;
  int port_ = 0;
  int httpPort_ = 0;
};

}  // namespace zandorel::e2e
