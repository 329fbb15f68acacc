// Running the real programs over loopback: a scripted game server, a lobby window endpoint, the
// client process with its own window folder and automation port.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wire/from_client.h"
#include "wire/from_server.h"

namespace zandorel::e2e {

using namespace std::chrono_literals;

inline std::string BinDir() { return ZANDOREL_BIN_DIR; }

// Polls until pred holds or the time is up.
inline bool Eventually(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return pred();
}

// How often `what` stands in `text`.
inline std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A short private folder (socket paths must stay short).
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/zt-XXXXXX";
    path_ = mkdtemp(tmpl);
    chmod(path_.c_str(), 0700);
  }
  ~TempDir() {
    if (!std::getenv("ZANDOREL_KEEP_TEMP")) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline bool ReadFull(int fd, void* buf, std::size_t n, int timeoutMs) {
  auto* p = static_cast<std::uint8_t*>(buf);
  std::size_t got = 0;
  while (got < n) {
    pollfd pf{fd, POLLIN, 0};
    if (poll(&pf, 1, timeoutMs) <= 0) return false;
    ssize_t r = recv(fd, p + got, n - got, 0);
    if (r <= 0) return false;
    got += std::size_t(r);
  }
  return true;
}

// The lobby's window: records every frame it gets and answers sends with 0.
class LobbyEndpoint {
 public:
  struct Frame {
    std::uint32_t kind, msg;
    std::int32_t wParam, lParam;
  };
  explicit LobbyEndpoint(const std::string& folder) : path_(folder + "/Brannoch") {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path_.c_str(), sizeof a.sun_path - 1);
    unlink(path_.c_str());
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 16);
    thread_ = std::thread([this] { Run(); });
  }
  ~LobbyEndpoint() { Close(); }
  // The lobby goes away: its window can no longer be found.
  void Close() {
    if (stop_.exchange(true)) return;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    unlink(path_.c_str());
    if (thread_.joinable()) thread_.join();
  }
  std::vector<Frame> Frames() {
    std::lock_guard l(m_);
    return frames_;
  }
  std::vector<std::uint32_t> Posts() {
    std::vector<std::uint32_t> out;
    for (const auto& f : Frames())
      if (f.kind == 1) out.push_back(f.msg);
    return out;
  }
  int SysCommands(std::int32_t which) {
    int n = 0;
    for (const auto& f : Frames()) n += f.kind == 2 && f.msg == 0x112 && f.wParam == which;
    return n;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd pf{fd_, POLLIN, 0};
      if (poll(&pf, 1, 50) <= 0) continue;
      int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::uint8_t buf[16];
      while (ReadFull(c, buf, 16, 2000)) {
        Frame f{};
        std::memcpy(&f, buf, 16);
        {
          std::lock_guard l(m_);
          frames_.push_back(f);
        }
        if (f.kind == 2) {
          std::int32_t zero = 0;
          send(c, &zero, 4, MSG_NOSIGNAL);
        }
      }
      close(c);
    }
  }
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex m_;
  std::vector<Frame> frames_;
};

// A game server that takes one connection at a time and follows the test's script.
class ScriptedServer {
 public:
  ScriptedServer() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 4);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~ScriptedServer() {
    if (conn_ >= 0) close(conn_);
    close(fd_);
  }
  int port() const { return port_; }
  bool Accept(int timeoutMs = 10000) {
    pollfd pf{fd_, POLLIN, 0};
    if (poll(&pf, 1, timeoutMs) <= 0) return false;
    if (conn_ >= 0) close(conn_);
    conn_ = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return conn_ >= 0;
  }
  std::optional<Packet> Receive(int timeoutMs = 10000) {
    Packet p;
    if (!ReadFull(conn_, p.bytes.data(), kPacketSize, timeoutMs)) return std::nullopt;
    return p;
  }
  void SendBytes(const std::uint8_t* data, std::size_t n) { send(conn_, data, n, MSG_NOSIGNAL); }
  void SendBytes(const std::vector<std::uint8_t>& data) { SendBytes(data.data(), data.size()); }
  // Exactly n bytes, or nothing when they do not come in time.
  std::optional<std::vector<std::uint8_t>> ReceiveBytes(std::size_t n, int timeoutMs = 10000) {
    std::vector<std::uint8_t> out(n);
    if (!ReadFull(conn_, out.data(), n, timeoutMs)) return std::nullopt;
    return out;
  }
  void Send(const Packet& p) { SendBytes(p.bytes.data(), p.bytes.size()); }
  // True when the client closed its end (read gives end of stream) within the time.
  bool PeerClosed(int timeoutMs = 5000) {
    pollfd pf{conn_, POLLIN, 0};
    if (poll(&pf, 1, timeoutMs) <= 0) return false;
    char b;
    return recv(conn_, &b, 1, MSG_PEEK) == 0;
  }

 private:
  int fd_ = -1;
  int conn_ = -1;
  int port_ = 0;
};

// In a forked child: becomes the program args[0] with these arguments, or ends with 127.
[[noreturn]] inline void Exec(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// A connection to a client's automation port, made at the first command (the client may still be
// starting): one command a line, one line of JSON back.
class AutomationLink {
 public:
  explicit AutomationLink(std::string path) : path_(std::move(path)) {}
  ~AutomationLink() {
    if (fd_ >= 0) close(fd_);
  }
  AutomationLink(const AutomationLink&) = delete;
  AutomationLink& operator=(const AutomationLink&) = delete;
  const std::string& path() const { return path_; }
  std::string Command(const std::string& line) {
    if (fd_ < 0 && !Eventually([&] { return Connect(); }, 10s)) return "";
    std::string l = line + "\n";
    send(fd_, l.data(), l.size(), MSG_NOSIGNAL);
    std::string answer;
    char c;
    while (true) {
      pollfd pf{fd_, POLLIN, 0};
      if (poll(&pf, 1, 5000) <= 0 || recv(fd_, &c, 1, 0) != 1) break;
      if (c == '\n') break;
      answer += c;
    }
    return answer;
  }

 private:
  bool Connect() {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path_.c_str(), sizeof a.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      return false;
    }
    fd_ = fd;
    return true;
  }
  std::string path_;
  int fd_ = -1;
};

// The client process, offscreen, with its own window folder and automation port.
class ClientProcess {
 public:
  ClientProcess(const std::string& folder, const std::vector<std::string>& args,
                std::vector<std::string> extraEnv = {})
      : automation_(folder + "/auto") {
    std::string out = folder + "/client.out";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("ZANDOREL_WINDOWS", folder.c_str(), 1);
      setenv("ZANDOREL_AUTOMATION", automation_.path().c_str(), 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("ZANDOREL_SITE", "http://site.test", 1);
      for (auto& e : extraEnv) putenv(e.data());
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<std::string> all = {BinDir() + "/zandorel"};
      all.insert(all.end(), args.begin(), args.end());
      Exec(all);
    }
  }
  ~ClientProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  // Waits for the process to end; its exit status, or nothing when it is still running.
  std::optional<int> WaitExit(std::chrono::milliseconds limit = 10s) {
    if (exited_) return status_;
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_;
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }
  // One automation command and its one-line answer.
  std::string Command(const std::string& line) { return automation_.Command(line); }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  AutomationLink automation_;
};

// A connection to a window of the given folder, as the lobby keeps it: several messages may go
// over it, one frame each.
class WindowConnection {
 public:
  WindowConnection(const std::string& folder, const std::string& title) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::string path = folder + "/" + title;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~WindowConnection() {
    if (fd_ >= 0) close(fd_);
  }
  WindowConnection(const WindowConnection&) = delete;
  WindowConnection& operator=(const WindowConnection&) = delete;
  bool connected() const { return fd_ >= 0; }
  // Posts a message, or sends it and returns its result (-1 when none came).
  std::int32_t Message(std::uint32_t msg, bool sendIt = false) {
    std::uint32_t frame[4] = {sendIt ? 2u : 1u, msg, 0, 0};
    send(fd_, frame, sizeof frame, MSG_NOSIGNAL);
    std::int32_t result = 0;
    if (sendIt && !ReadFull(fd_, &result, 4, 5000)) result = -1;
    return result;
  }

 private:
  int fd_ = -1;
};

// A message to a window of the given folder on a connection of its own; a send's result.
inline std::optional<std::int32_t> MessageWindow(const std::string& folder, const std::string& title, std::uint32_t msg,
                                                 bool sendIt = false) {
  WindowConnection window(folder, title);
  if (!window.connected()) return std::nullopt;
  return window.Message(msg, sendIt);
}

inline std::string LaunchLine(int port, const std::string& account = "alice", const std::string& ticket = "tk-1",
                              int route = 0) {
  return account + "$" + ticket + "$127.0.0.1$" + std::to_string(port) + "$东区一号桌$" + std::to_string(route) +
         "$$0$$$";
}

inline Packet EnterResultPacket(std::uint8_t result, std::uint8_t turnSeconds = 15) {
  return wire::from_server::Encode(wire::from_server::EnterResult{turnSeconds, result, ""});
}

}  // namespace zandorel::e2e
