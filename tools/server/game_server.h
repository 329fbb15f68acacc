// The game server process: one thread, one epoll loop over the game port, the web port and every
// connection. A player's session outlives its connection for the reconnect grace; each table runs
// on its own clock through Table::Tick. A turn of the loop costs what happened in it, not the number
// of connections or tables: the kernel reports only the ready sockets, the tables' next moves and the
// connections' deadlines wait in ordered sets, and only the connections touched in the turn are
// written to or checked.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "server/account_store.h"
#include "server/table.h"

namespace zandorel::server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;      // 0: any free port
  int httpPort = 0;  // 0: any free port
  std::string secret;
  TableConfig table;
  std::uint64_t seed = 0;
  std::int64_t startGold = 10000;
  double loginSeconds = 15;       // to send the login after connecting
  double chatGapSeconds = 0.3;    // between two chat lines of one player
  std::size_t maxConnections = 1000;
  std::size_t maxTables = 1000;
  std::size_t maxQueuedBytes = 1 << 20;  // a client that reads nothing is dropped past this
  // Seconds on a steady clock; empty for the system's. Harnesses that drive the server without
  // waiting (the fuzz targets) set their own.
  std::function<double()> clock;
  // When set, every game connection's bytes are written to <recordDir>/<pid>-<n>.in (what the
  // client sent) and <pid>-<n>.out (what it was sent): real traffic for the fuzz targets' seeds.
  std::string recordDir;
};

class GameServer {
 public:
  GameServer(ServerConfig config, AccountStore& store);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds both ports; false with `error` set when one cannot be had.
  bool Listen(std::string& error);
  int port() const { return port_; }
  int httpPort() const { return httpPort_; }

  // Takes over a connected socket as if it had just been accepted on the game port (or, with `web`,
  // on the web port). The harnesses that drive the server over socket pairs use this.
  void Adopt(int fd, bool web);

  // One round of the loop: waits at most `maxWaitMs` for something to do, then does it.
  void RunOnce(int maxWaitMs);
  // Loops until `stop` is set (checked at least every 200 ms).
  void Run(const std::atomic<bool>& stop);
  // The earliest time at which a round of the loop has something to do that no new input brings:
  // a table's next step or a connection's deadline; minus infinity while a connection has output
  // waiting or is to be closed. Until then a round without input changes nothing.
  double NextDue() const;
  // Also reads operator commands from this descriptor (standard input) until it ends.
  void WatchConsole(int fd);

  // Operator commands: "kick ACCOUNT [notice]", "drop ACCOUNT", "ready ACCOUNT", "seat ACCOUNT",
  // "tables". Returns the answer line.
  std::string Command(const std::string& line);

  std::size_t TableCount() const { return tables_.size(); }
  // A write of the account store has failed: no round starts any more and logins are refused.
  bool StoreFailed() const { return storeFailed_; }
  std::uint64_t RoundsPlayed() const;

 private:
  struct Session {
    std::string account;
    std::string ticket;  // the one the player logged in with; a re-login must bring the same
    int table = -1;
    int seat = -1;
    int fd = -1;  // -1 while the link is down
    std::uint16_t seq = 0;
    std::deque<std::pair<std::uint16_t, Packet>> sent;  // for replay after a reconnect
  };
  struct Conn {
    int fd = -1;
    bool web = false;
    std::vector<std::uint8_t> in;
    std::string out;
    double deadline = 0;  // login or web request; 0 = none
    bool closeWhenSent = false;
    bool retired = false;  // released from its table: input is ignored until the client closes it
    std::string account;  // the session this link carries; empty before the login
    double lastChat = -1e9;
    int recordId = 0;
    bool touched = false;   // in touched_: to be written to and checked at the end of the turn
    bool watchOut = false;  // the loop also waits for the socket to take more output
  };

  double Now() const;
  void Accept(int listenFd, bool web);
  void ReadFrom(Conn& c);
  void WriteTo(Conn& c);
  void Queue(Conn& c, const Packet& p);
  void Refuse(Conn& c, const Packet& answer);
  // Ends a connection whose input breaks the protocol, with one line in the log.
  void CloseForBadInput(Conn& c, const std::string& what);
  void HandlePacket(Conn& c, const Packet& p);
  void Login(Conn& c, const Packet& p);
  void Relogin(Conn& c, const Packet& p);
  void SendToSession(Session& s, const Packet& p);
  Table* SeatNewcomer(Session& s, const Profile& profile);
  void Drain(Table& t);
  // Writes the table's changed accounts and ledger entries in one transaction; when that fails, the
  // round is void and the server starts no round from then on (the account store cannot be trusted
  // to take the next result either).
  void Store(Table& t);
  void DropConn(int fd);
  void Detach(Session& s);
  void Log(const std::string& line) const;
  // The loop's bookkeeping: a connection's deadline (0 = none), a table's next due time, and the
  // connections to write to and check before the turn ends.
  void SetDeadline(Conn& c, double deadline);
  void Schedule(const Table& t);
  void Touch(Conn& c);
  void Watch(int fd, std::uint32_t events, int op) const;
  void ReadConsole();
  void FinishTurn(double now);
  void Record(const Conn& c, const char* direction, const void* bytes, std::size_t size) const;

  ServerConfig config_;
  AccountStore& store_;
  int listenFd_ = -1;
  int webFd_ = -1;
  int port_ = 0;
  int httpPort_ = 0;
  int consoleFd_ = -1;
  bool consoleWatched_ = false;  // false: a file (not pollable) read on every turn until it ends
  std::string consoleLine_;
  int epollFd_ = -1;
  std::set<std::pair<double, int>> deadlines_;  // (deadline, fd) of every connection that has one
  std::set<std::pair<double, int>> dues_;       // (next due, id) of every table with something due
  std::map<int, double> scheduled_;             // a table's entry in dues_
  std::vector<int> touched_;
  std::vector<int> closedTables_;
  std::map<int, Conn> conns_;
  std::map<std::string, Session> sessions_;
  std::map<int, std::unique_ptr<Table>> tables_;
  BotLedger bots_;  // the bots' records for as long as the server runs
  int nextTable_ = 1;
  int nextRecordId_ = 1;
  std::uint64_t roundsOfClosedTables_ = 0;
  bool storeFailed_ = false;
};

}  // namespace zandorel::server
