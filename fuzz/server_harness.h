// The reference server for the server's fuzz targets: an in-memory account store, a virtual clock,
// and connections on socket pairs instead of accepted sockets. The harness writes a client's bytes
// into its end of a pair, runs the server's loop without waiting, and reads and drops whatever the
// server answers, so that no pair ever fills up.
#pragma once
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "server/account_store.h"
#include "server/game_server.h"
#include "server/ticket.h"
#include "wire/from_client.h"

namespace zandorel::fuzz {

inline constexpr const char* kFuzzSecret = "fuzz-secret-0123456789abcdef";
// Tickets of the seeds and of the harness expire long after any campaign.
inline constexpr std::int64_t kFuzzTicketExpiry = 4102444800;  // 2100-01-01

class ServerHarness {
 public:
  ServerHarness() {
    // The server's log line per event would cost more than the event; nothing is read from it.
    std::cerr.rdbuf(nullptr);
    std::string error;
    store_ = server::AccountStore::Open(":memory:", error);
    server::ServerConfig config;
    config.secret = kFuzzSecret;
    config.seed = 1;
    config.clock = [this] { return now_; };
    server_ = std::make_unique<server::GameServer>(config, *store_);
  }
  ~ServerHarness() {
    server_.reset();  // closes the server's ends
    for (int fd : peers_)
      if (fd >= 0) ::close(fd);
  }
  ServerHarness(const ServerHarness&) = delete;
  ServerHarness& operator=(const ServerHarness&) = delete;

  // A new client connection; its index.
  std::size_t Connect() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) __builtin_trap();
    server_->Adopt(pair[0], false);
    peers_.push_back(pair[1]);
    return peers_.size() - 1;
  }

  void Send(std::size_t conn, std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) (void)::send(peers_[conn], bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    Pump();
  }
  void Send(std::size_t conn, const Packet& p) { Send(conn, std::span<const std::uint8_t>(p.bytes)); }

  // The server's loop once, then the clients read what it sent.
  void Pump() {
    server_->RunOnce(0);
    std::uint8_t buffer[65536];
    for (int fd : peers_)
      while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
      }
  }

  // Lets virtual time pass in tenths of a second, the loop running after each.
  void Pass(double seconds) {
    for (double left = seconds; left > 0; left -= 0.1) {
      now_ += 0.1;
      Pump();
    }
  }

  static Packet Login(const std::string& account) {
    const std::string ticket = server::MakeTicket(kFuzzSecret, account, kFuzzTicketExpiry);
    return *wire::from_client::Encode(wire::from_client::EnterTable{account, ticket});
  }

  server::GameServer& server() { return *server_; }
  server::AccountStore& store() { return *store_; }

 private:
  double now_ = 1000;
  std::unique_ptr<server::AccountStore> store_;
  std::unique_ptr<server::GameServer> server_;
  std::vector<int> peers_;
};

}  // namespace zandorel::fuzz
