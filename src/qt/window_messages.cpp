#include "qt/window_messages.h"

#include <QLocalSocket>
#include <QPointer>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zandorel {

std::string WindowFolder() {
  std::string dir;
  if (const char* env = std::getenv("ZANDOREL_WINDOWS"); env && *env)
    dir = env;
  else if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    dir = std::string(run) + "/zandorel";
  else
    dir = "/tmp/zandorel-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  // Another user's folder, or one others may write to, could hand our messages to a stranger.
  if (info.st_uid != getuid() || (info.st_mode & 077) != 0) return {};
  return dir;
}

namespace {

bool WriteAll(int fd, const void* data, std::size_t n) {
  auto p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

std::array<std::uint8_t, 16> Frame(std::uint32_t kind, std::uint32_t msg, std::int32_t w, std::int32_t l) {
  std::array<std::uint8_t, 16> f{};
  std::uint32_t v[4] = {kind, msg, std::uint32_t(w), std::uint32_t(l)};
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b) f[std::size_t(i * 4 + b)] = std::uint8_t(v[i] >> (8 * b));
  return f;
}

}  // namespace

int UnixWindowMessages::Connect(const std::string& title) {
  std::string dir = WindowFolder();
  if (dir.empty()) return -1;
  std::string path = dir + "/" + title;
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool UnixWindowMessages::Exists(const std::string& title) {
  int fd = Connect(title);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool UnixWindowMessages::Post(const std::string& title, std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
  int fd = Connect(title);
  if (fd < 0) return false;
  auto f = Frame(kFramePost, msg, wParam, lParam);
  bool ok = WriteAll(fd, f.data(), f.size());
  ::close(fd);
  if (ok && onOutgoing) onOutgoing(title, false, msg);
  return ok;
}

std::optional<std::int32_t> UnixWindowMessages::Send(const std::string& title, std::uint32_t msg, std::int32_t wParam,
                                                     std::int32_t lParam) {
  int fd = Connect(title);
  if (fd < 0) return std::nullopt;
  auto f = Frame(kFrameSend, msg, wParam, lParam);
  if (!WriteAll(fd, f.data(), f.size())) {
    ::close(fd);
    return std::nullopt;
  }
  if (onOutgoing) onOutgoing(title, true, msg);
  // The receiver answers once it has handled the message; a receiver that never answers is taken
  // as having handled it after a while, so that a hung peer cannot freeze this window.
  std::array<std::uint8_t, 4> answer{};
  std::size_t got = 0;
  while (got < answer.size()) {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, 5000);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    ssize_t n = ::recv(fd, answer.data() + got, answer.size() - got, 0);
    if (n <= 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  if (got < answer.size()) return 0;
  return std::int32_t(std::uint32_t(answer[0]) | (std::uint32_t(answer[1]) << 8) | (std::uint32_t(answer[2]) << 16) |
                      (std::uint32_t(answer[3]) << 24));
}

WindowListener::WindowListener(std::string title, Handler handler, QObject* parent)
    : QObject(parent), title_(std::move(title)), handler_(std::move(handler)) {
  connect(&server_, &QLocalServer::newConnection, this, &WindowListener::OnConnection);
}

WindowListener::~WindowListener() { Stop(); }

bool WindowListener::Listen() {
  std::string dir = WindowFolder();
  if (dir.empty()) return false;
  path_ = dir + "/" + title_;
  // A socket file left behind by an owner that is gone refuses connections: take its place.
  if (!UnixWindowMessages().Exists(title_)) QLocalServer::removeServer(QString::fromStdString(path_));
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  return server_.listen(QString::fromStdString(path_));
}

void WindowListener::Stop() {
  if (server_.isListening()) {
    server_.close();
    ::unlink(path_.c_str());
  }
}

void WindowListener::OnConnection() {
  while (QLocalSocket* s = server_.nextPendingConnection()) {
    // A connection closed while its frames are being handled stays until they all are.
    connect(s, &QLocalSocket::disconnected, this, [this, s] {
      if (!reading_.count(s)) s->deleteLater();
    });
    connect(s, &QLocalSocket::readyRead, this, [this, s] { ReadFrames(s); });
  }
}

void WindowListener::ReadFrames(QLocalSocket* s) {
  // The socket does not announce data again while its announcement is being handled, and handlers
  // wait while processing events: a frame that arrives during such a wait would sit unread until
  // the peer wrote once more. So the frames are read one at a time, each as soon as the handler
  // before it returns, until no whole frame is left.
  if (!reading_.insert(s).second) return;
  QPointer<QLocalSocket> alive(s);
  while (alive && alive->bytesAvailable() >= 16) {
    QByteArray f = alive->read(16);
    auto word = [&](int i) {
      std::uint32_t v = 0;
      for (int b = 0; b < 4; ++b) v |= std::uint32_t(std::uint8_t(f[i * 4 + b])) << (8 * b);
      return v;
    };
    bool send = word(0) == kFrameSend;
    std::int32_t result = handler_(send, word(1), std::int32_t(word(2)), std::int32_t(word(3)));
    if (send && alive && alive->state() == QLocalSocket::ConnectedState) {
      char out[4];
      for (int b = 0; b < 4; ++b) out[b] = char(std::uint32_t(result) >> (8 * b));
      alive->write(out, 4);
      alive->flush();
    }
  }
  reading_.erase(s);
  if (alive && alive->state() == QLocalSocket::UnconnectedState) alive->deleteLater();
}

}  // namespace zandorel
