// Programs from the system that the end-to-end tests put between the client and the server: a
// SOCKS5 proxy and a TCP relay, each in a process group of its own so that a kill takes every
// connection it holds with it.
#pragma once
#include <string>
#include <vector>

#include "e2e_support.h"

namespace zandorel::e2e {

// A loopback port nobody listens on at the moment of asking.
inline int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

inline bool Installed(const std::string& program) { return access(program.c_str(), X_OK) == 0; }

class ToolProcess {
 public:
  // Starts the program and waits until it accepts connections on `port`.
  ToolProcess(const std::vector<std::string>& args, int port, const std::string& log) {
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(out, 1);
      dup2(out, 2);
      Exec(args);
    }
    setpgid(pid_, pid_);
    listening_ = Eventually([&] { return Accepts(port); }, 5s);
  }
  ~ToolProcess() { Kill(); }
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;
  bool listening() const { return listening_; }
  // Ends the program and every connection it holds, at once and without a goodbye.
  void Kill() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool listening_ = false;
};

inline constexpr const char* kMicrosocks = "/usr/bin/microsocks";
inline constexpr const char* kSocat = "/usr/bin/socat";

inline std::vector<std::string> MicrosocksArgs(int port, const std::string& user = "", const std::string& password = "") {
  std::vector<std::string> args = {kMicrosocks, "-i", "127.0.0.1", "-p", std::to_string(port)};
  if (!user.empty()) args.insert(args.end(), {"-u", user, "-P", password});
  return args;
}

// A relay that forwards every connection on `port` to the server's port.
inline std::vector<std::string> RelayArgs(int port, int serverPort) {
  return {kSocat, "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
          "TCP:127.0.0.1:" + std::to_string(serverPort)};
}

}  // namespace zandorel::e2e
