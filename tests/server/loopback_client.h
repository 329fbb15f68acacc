// A scripted table client over loopback for the server's tests: it sends whole packets and collects
// what arrives, never blocking the test that drives the server in the same thread.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "wire/packet.h"

namespace zandorel::server::testing {

class LoopbackClient {
 public:
  explicit LoopbackClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~LoopbackClient() { Close(); }
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  bool connected() const { return connected_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void SendRaw(const void* data, std::size_t n) {
    if (fd_ >= 0) (void)::send(fd_, data, n, MSG_NOSIGNAL);
  }
  void Send(const Packet& p) { SendRaw(p.bytes.data(), p.bytes.size()); }

  // Takes whatever has arrived; false once the server has closed the link.
  bool Poll() {
    if (fd_ < 0) return false;
    for (;;) {
      std::uint8_t buffer[8192];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        pending_.insert(pending_.end(), buffer, buffer + n);
        raw.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) closedByServer_ = true;
      break;
    }
    while (pending_.size() >= kPacketSize) {
      Packet p;
      std::copy_n(pending_.begin(), kPacketSize, p.bytes.begin());
      pending_.erase(pending_.begin(), pending_.begin() + kPacketSize);
      received.push_back(p);
    }
    return !closedByServer_;
  }
  bool ClosedByServer() const { return closedByServer_; }

  std::vector<Packet> received;
  std::string raw;  // every byte that arrived, for answers that are not packets

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closedByServer_ = false;
  std::vector<std::uint8_t> pending_;
};

}  // namespace zandorel::server::testing
