// The reference server for the server's fuzz targets: an in-memory account store, a virtual clock,
// and connections on socket pairs instead of accepted sockets. The harness writes a client's bytes
// into its end of a pair, runs the server's loop without waiting, and reads and drops whatever the
// server answers, so that no pair ever fills up.
#pragma once
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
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

// The accounts of the runs: one in-memory database for the whole process, opened once (opening
// and creating its table cost more than most runs), and emptied after every run through a second
// connection to it, so that each run finds what a new database holds: its tables, empty.
class RunStore {
 public:
  static RunStore& Get() {
    static RunStore store;
    return store;
  }
  server::AccountStore& store() { return *store_; }
  // Removes every account and ledger line the run made; a database that cannot be emptied ends the
  // campaign, since the next run would not start from an empty one.
  void Empty() {
    if (sqlite3_exec(cleaner_, "DELETE FROM ledger_seats; DELETE FROM ledger; DELETE FROM accounts", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
      __builtin_trap();
  }

 private:
  static constexpr const char* kUri = "file:zandorel-fuzz-accounts?mode=memory&cache=shared";
  RunStore() {
    std::string error;
    store_ = server::AccountStore::Open(kUri, error);
    if (!store_ ||
        sqlite3_open_v2(kUri, &cleaner_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
      __builtin_trap();
  }
  std::unique_ptr<server::AccountStore> store_;
  sqlite3* cleaner_ = nullptr;
};

class ServerHarness {
 public:
  ServerHarness() : store_(&RunStore::Get().store()) {
    // The server's log line per event would cost more than the event; nothing is read from it.
    std::cerr.rdbuf(nullptr);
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
    RunStore::Get().Empty();
  }
  ServerHarness(const ServerHarness&) = delete;
  ServerHarness& operator=(const ServerHarness&) = delete;

  // A new client connection; its index.
  std::size_t Connect() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) __builtin_trap();
    server_->Adopt(pair[0], false);
    peers_.push_back(pair[1]);
    received_.emplace_back();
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
    // Kept off the stack: the sanitizer would mark and clear 64 KiB of stack at every call.
    static std::uint8_t buffer[65536];
    for (std::size_t i = 0; i < peers_.size(); ++i)
      for (ssize_t n; (n = ::recv(peers_[i], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        if (keepReceived) received_[i].insert(received_[i].end(), buffer, buffer + n);
  }

  // Lets virtual time pass in tenths of a second, the loop running after each. A round of the loop
  // before anything falls due, with no input waiting (every send was followed by a round that read
  // it), would change nothing: it is left out. What falls due next changes only in a round of the
  // loop, so it is asked again only after one.
  void Pass(double seconds) {
    double due = skipIdleRounds ? server_->NextDue() : 0;
    for (double left = seconds; left > 0; left -= 0.1) {
      now_ += 0.1;
      if (skipIdleRounds && now_ < due) continue;
      Pump();
      if (skipIdleRounds) due = server_->NextDue();
    }
  }
  bool skipIdleRounds = true;
  // Keeps what each client received, for the check below.
  bool keepReceived = false;
  const std::vector<std::vector<std::uint8_t>>& received() const { return received_; }

  // The login of an account with a good ticket; made once for each account.
  static const Packet& Login(const std::string& account) {
    static std::map<std::string, Packet> made;
    auto it = made.find(account);
    if (it == made.end()) {
      const std::string ticket = server::MakeTicket(kFuzzSecret, account, kFuzzTicketExpiry);
      it = made.emplace(account, *wire::from_client::Encode(wire::from_client::EnterTable{account, ticket})).first;
    }
    return it->second;
  }

  server::GameServer& server() { return *server_; }
  server::AccountStore& store() { return *store_; }

 private:
  double now_ = 1000;
  server::AccountStore* store_;
  std::unique_ptr<server::GameServer> server_;
  std::vector<int> peers_;
  std::vector<std::vector<std::uint8_t>> received_;
};

// Runs one input on a new harness. With ZANDOREL_FUZZ_CHECK_IDLE set, every input runs twice, once
// with every round of the loop and once with the idle ones left out, and the clients must have
// received the same bytes both times: `fuzz_<t> -runs=0 CORPUS` with it set checks a corpus.
template <class Body>
void RunInput(Body body) {
  static const bool check = std::getenv("ZANDOREL_FUZZ_CHECK_IDLE") != nullptr;
  if (!check) {
    ServerHarness h;
    body(h);
    return;
  }
  std::vector<std::vector<std::uint8_t>> every, skipping;
  {
    ServerHarness h;
    h.skipIdleRounds = false;
    h.keepReceived = true;
    body(h);
    every = h.received();
  }
  {
    ServerHarness h;
    h.keepReceived = true;
    body(h);
    skipping = h.received();
  }
  if (every != skipping) __builtin_trap();
}

}  // namespace zandorel::fuzz
