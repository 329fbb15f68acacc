#include "server/game_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "server/http_pages.h"
#include "server/ticket.h"

namespace zandorel::server {
namespace {

constexpr std::size_t kReplayLimit = 1024;  // packets kept per player for a reconnect (a round sends far fewer)
constexpr double kRetireSeconds = 10;        // a released link is closed by the client or after this
constexpr double kWebSeconds = 5;
constexpr const char* kDuplicateNotice = "您的账号已在别处登录，本次连接已断开！";
constexpr const char* kOperatorNotice = "您已被管理员请出本桌！";
// When the account store cannot write: the round that could not be stored, and a table told that no
// round starts any more.
constexpr const char* kVoidNotice = "服务器无法记录本局结果，本局不计输赢，请稍后再来！";
constexpr const char* kPauseNotice = "服务器暂时无法记录成绩，暂停开局，请稍后再来！";

int OpenListener(const std::string& host, int port, int& bound, std::string& error) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (port < 0 || port > 65535 || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
    error = "not an IPv4 address and port: " + host + ":" + std::to_string(port);
    return -1;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  bound = ntohs(addr.sin_port);
  return fd;
}

// "N c1 .. cN": a count and the card codes in decimal.
std::string CardList(const std::vector<CardCode>& cards) {
  std::string out = std::to_string(cards.size());
  for (CardCode card : cards) out += " " + std::to_string(card);
  return out;
}

// What a seat's player should see of the round: its mask, the seat to act (0 for none), the
// multiplier, its own hand, and each seat's cards on the table.
std::string SeatReport(const Table& t, int seat) {
  const int actor = t.Actor();
  std::string out = "mask " + std::to_string(MaskOf(seat)) + "; turn " + std::to_string(actor >= 0 ? MaskOf(actor) : 0) +
                    "; multiplier " + std::to_string(t.Multiplier()) + "; hand " + CardList(t.Hand(seat));
  for (int s = 0; s < 3; ++s) out += "; shown " + std::to_string(MaskOf(s)) + " " + CardList(t.Shown(s));
  return out;
}

// Accounts reach the log only when they are well formed; a ticket never does.
std::string Printable(const std::string& account) {
  return IsValidAccountName(account) ? account : "(malformed account)";
}

Packet EnterAnswer(std::uint8_t result, int turnSeconds, const std::string& advertUrl) {
  sent::EnterResult answer;
  answer.result = result;
  answer.turnSeconds = static_cast<std::uint8_t>(std::clamp(turnSeconds, 0, 255));
  // A cut address would lead nowhere: one that does not fit is not sent at all.
  if (advertUrl.size() <= 100) answer.advertUrl = advertUrl;
  return sent::Encode(answer);
}

}  // namespace

GameServer::GameServer(ServerConfig config, AccountStore& store)
    : config_(std::move(config)), store_(store), epollFd_(::epoll_create1(EPOLL_CLOEXEC)) {}

GameServer::~GameServer() {
  for (auto& [fd, conn] : conns_) ::close(fd);
  if (listenFd_ >= 0) ::close(listenFd_);
  if (webFd_ >= 0) ::close(webFd_);
  if (epollFd_ >= 0) ::close(epollFd_);
}

void GameServer::Watch(int fd, std::uint32_t events, int op) const {
  epoll_event e{};
  e.events = events;
  e.data.fd = fd;
  ::epoll_ctl(epollFd_, op, fd, &e);
}

void GameServer::WatchConsole(int fd) {
  consoleFd_ = fd;
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = fd;
  // A regular file (or /dev/null) cannot be waited for; it never blocks either, so it is read on
  // every turn until it ends.
  consoleWatched_ = ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) == 0;
}

void GameServer::SetDeadline(Conn& c, double deadline) {
  if (c.deadline > 0) deadlines_.erase({c.deadline, c.fd});
  c.deadline = deadline;
  if (deadline > 0) deadlines_.insert({deadline, c.fd});
}

void GameServer::Schedule(const Table& t) {
  const double due = t.Closed() ? std::numeric_limits<double>::max() : t.NextDue();
  auto it = scheduled_.find(t.id());
  if (it != scheduled_.end()) {
    if (it->second == due) return;
    dues_.erase({it->second, t.id()});
    scheduled_.erase(it);
  }
  if (due < std::numeric_limits<double>::max()) {
    dues_.insert({due, t.id()});
    scheduled_.emplace(t.id(), due);
  }
  if (t.Closed()) closedTables_.push_back(t.id());
}

void GameServer::Touch(Conn& c) {
  if (c.touched) return;
  c.touched = true;
  touched_.push_back(c.fd);
}

double GameServer::Now() const {
  if (config_.clock) return config_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GameServer::Log(const std::string& line) const {
  const std::time_t t = std::time(nullptr);
  char stamp[32];
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  // One write per line: the log's stream is unbuffered.
  std::cerr << (std::string(stamp) + " " + line + '\n');
}

bool GameServer::Listen(std::string& error) {
  listenFd_ = OpenListener(config_.host, config_.port, port_, error);
  if (listenFd_ < 0) return false;
  webFd_ = OpenListener(config_.host, config_.httpPort, httpPort_, error);
  if (webFd_ < 0) return false;
  Watch(listenFd_, EPOLLIN, EPOLL_CTL_ADD);
  Watch(webFd_, EPOLLIN, EPOLL_CTL_ADD);
  return true;
}

std::uint64_t GameServer::RoundsPlayed() const {
  std::uint64_t rounds = roundsOfClosedTables_;
  for (const auto& [id, t] : tables_) rounds += t->RoundsPlayed();
  return rounds;
}

void GameServer::Run(const std::atomic<bool>& stop) {
  while (!stop.load()) RunOnce(200);
}

double GameServer::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const auto& [id, t] : tables_) due = std::min(due, t->NextDue());
  for (const auto& [fd, c] : conns_) {
    if (!c.out.empty() || c.fd < 0 || c.closeWhenSent) return -std::numeric_limits<double>::infinity();
    if (c.deadline > 0) due = std::min(due, c.deadline);
  }
  return due;
}

void GameServer::RunOnce(int maxWaitMs) {
  double now = Now();
  double wait = maxWaitMs / 1000.0;
  if (!dues_.empty()) wait = std::min(wait, dues_.begin()->first - now);
  if (!deadlines_.empty()) wait = std::min(wait, deadlines_.begin()->first - now);
  if (!touched_.empty() || (consoleFd_ >= 0 && !consoleWatched_)) wait = 0;
  const int timeout = std::max(0, static_cast<int>(std::ceil(wait * 1000)));

  epoll_event events[1024];
  int ready = ::epoll_wait(epollFd_, events, 1024, timeout);
  if (ready < 0) {
    if (errno != EINTR) return;
    ready = 0;
  }
  now = Now();

  // Whatever order the kernel reports them in: the listeners and the console first, then the links
  // in the order of their descriptors, so that a run on a virtual clock always goes the same way.
  const auto rank = [this](const epoll_event& e) {
    const int fd = e.data.fd;
    return std::pair{fd == listenFd_ ? 0 : fd == webFd_ ? 1 : fd == consoleFd_ ? 2 : 3, fd};
  };
  std::sort(events, events + ready, [&](const epoll_event& a, const epoll_event& b) { return rank(a) < rank(b); });
  if (consoleFd_ >= 0 && !consoleWatched_) ReadConsole();
  for (int i = 0; i < ready; ++i) {
    const int fd = events[i].data.fd;
    if (fd == listenFd_ || fd == webFd_) {
      Accept(fd, fd == webFd_);
      continue;
    }
    if (fd == consoleFd_) {
      ReadConsole();
      continue;
    }
    auto it = conns_.find(fd);
    if (it == conns_.end()) continue;
    Touch(it->second);
    if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ReadFrom(it->second);
  }

  // The tables whose time has come, each once, in the order of their numbers. The clock is read
  // again: a move read above may have made a bot's answer due at once, and that answer then leaves
  // with the move's echo in one write.
  now = Now();
  std::vector<int> due;
  for (auto it = dues_.begin(); it != dues_.end() && it->first <= now; ++it) due.push_back(it->second);
  std::sort(due.begin(), due.end());
  for (int id : due) {
    auto t = tables_.find(id);
    if (t == tables_.end()) continue;
    if (t->second->NextDue() > now) {
      Schedule(*t->second);  // moved on since it was last drained
      continue;
    }
    t->second->Tick(now);
    Drain(*t->second);
  }

  FinishTurn(now);

  std::sort(closedTables_.begin(), closedTables_.end());
  closedTables_.erase(std::unique(closedTables_.begin(), closedTables_.end()), closedTables_.end());
  for (int id : closedTables_) {
    auto it = tables_.find(id);
    if (it == tables_.end() || !it->second->Closed()) continue;
    roundsOfClosedTables_ += it->second->RoundsPlayed();
    Log("table " + std::to_string(id) + " closed");
    tables_.erase(it);
  }
  closedTables_.clear();
}

void GameServer::FinishTurn(double now) {
  // Writes what the turn queued, then ends the links that are done, broken, past their deadline or
  // too far behind, in the order of their descriptors. Ending a link can queue packets for others
  // (a seat that waits for its player), which are written in the same turn.
  for (;;) {
    std::vector<int> dead;
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
      const int fd = deadlines_.begin()->second;
      deadlines_.erase(deadlines_.begin());
      dead.push_back(fd);
      if (auto it = conns_.find(fd); it != conns_.end()) {
        it->second.deadline = 0;
        Touch(it->second);  // what it still has to send gets its last chance
      }
    }
    if (touched_.empty() && dead.empty()) return;
    const std::vector<int> touched = std::move(touched_);
    touched_.clear();
    for (int fd : touched) {
      auto it = conns_.find(fd);
      if (it == conns_.end()) continue;
      Conn& c = it->second;
      c.touched = false;
      if (!c.out.empty()) WriteTo(c);
      if (c.fd < 0 || (c.closeWhenSent && c.out.empty()) || c.out.size() > config_.maxQueuedBytes) {
        dead.push_back(fd);
      } else if (c.out.empty() == c.watchOut) {
        // Waits for room in the socket only while there is something left to send.
        c.watchOut = !c.out.empty();
        Watch(fd, EPOLLIN | (c.watchOut ? EPOLLOUT : 0u), EPOLL_CTL_MOD);
      }
    }
    std::sort(dead.begin(), dead.end());
    dead.erase(std::unique(dead.begin(), dead.end()), dead.end());
    for (int fd : dead) DropConn(fd);
  }
}

void GameServer::ReadConsole() {
  char buffer[512];
  const ssize_t n = ::read(consoleFd_, buffer, sizeof buffer);
  if (n <= 0) {
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (consoleWatched_) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, consoleFd_, nullptr);
    consoleFd_ = -1;
    return;
  }
  consoleLine_.append(buffer, static_cast<std::size_t>(n));
  for (auto nl = consoleLine_.find('\n'); nl != std::string::npos; nl = consoleLine_.find('\n')) {
    const std::string line = consoleLine_.substr(0, nl);
    consoleLine_.erase(0, nl + 1);
    if (!line.empty()) Log("operator: " + Command(line));
  }
  if (consoleLine_.size() > 4096) consoleLine_.clear();
}

void GameServer::Accept(int listenFd, bool web) {
  for (int i = 0; i < 64; ++i) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (conns_.size() >= config_.maxConnections) {
      ::close(fd);
      continue;
    }
    const int one = 1;
    if (!web) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Adopt(fd, web);
  }
}

void GameServer::Adopt(int fd, bool web) {
  Conn& c = conns_[fd];
  c = Conn{};
  c.fd = fd;
  c.web = web;
  if (!config_.recordDir.empty() && !web) c.recordId = nextRecordId_++;
  // Idle or dripping, a link that has not logged in by then is closed: the deadline does not move.
  SetDeadline(c, Now() + (web ? kWebSeconds : config_.loginSeconds));
  Watch(fd, EPOLLIN, EPOLL_CTL_ADD);
}

void GameServer::Record(const Conn& c, const char* direction, const void* bytes, std::size_t size) const {
  if (c.recordId == 0) return;
  // Named by process and connection, so that the servers of several runs can share one folder.
  const std::string name = std::to_string(::getpid()) + "-" + std::to_string(c.recordId) + direction;
  std::ofstream out(config_.recordDir + "/" + name, std::ios::binary | std::ios::app);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void GameServer::ReadFrom(Conn& c) {
  std::uint8_t buffer[16384];
  const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    c.closeWhenSent = true;
    c.out.clear();
    return;
  }
  if (n < 0) return;
  if (c.web) {
    if (c.closeWhenSent) return;
    c.in.insert(c.in.end(), buffer, buffer + n);
    const std::string_view received(reinterpret_cast<const char*>(c.in.data()), c.in.size());
    if (auto answer = AnswerHttp(received)) {
      c.out = std::move(*answer);
      c.closeWhenSent = true;
    }
    return;
  }
  Record(c, ".in", buffer, static_cast<std::size_t>(n));
  if (c.retired) return;  // refused, released or closed: nothing more is read from it
  c.in.insert(c.in.end(), buffer, buffer + n);
  std::size_t at = 0;
  const int fd = c.fd;
  while (c.in.size() - at >= kPacketSize) {
    Packet p;
    std::copy_n(c.in.begin() + static_cast<std::ptrdiff_t>(at), kPacketSize, p.bytes.begin());
    at += kPacketSize;
    HandlePacket(c, p);
    if (conns_.find(fd) == conns_.end() || c.closeWhenSent) return;
    // Released from its table (a leave, a kick): the link's input was dropped with it.
    if (c.retired) {
      c.in.clear();
      return;
    }
  }
  c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(at));
}

void GameServer::WriteTo(Conn& c) {
  const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n > 0) {
    c.out.erase(0, static_cast<std::size_t>(n));
  } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    c.out.clear();
    c.closeWhenSent = true;
  }
}

void GameServer::Refuse(Conn& c, const Packet& answer) {
  // The client ends by itself once it has read the answer. Closing first could make it notice the
  // closed link before the answer and leave the table without telling the player why.
  Queue(c, answer);
  c.retired = true;
  SetDeadline(c, Now() + kRetireSeconds);
}

void GameServer::CloseForBadInput(Conn& c, const std::string& what) {
  Log("connection closed: " + (c.account.empty() ? std::string("(no login)") : c.account) + " sent " + what);
  c.retired = true;
  c.in.clear();
  c.closeWhenSent = true;
  Touch(c);
}

void GameServer::Queue(Conn& c, const Packet& p) {
  Record(c, ".out", p.bytes.data(), p.bytes.size());
  c.out.append(reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
  Touch(c);
}

void GameServer::SendToSession(Session& s, const Packet& packet) {
  Packet p = packet;
  // The stamp numbers every packet of the player's stay; a re-login names the last one it saw.
  s.seq = s.seq == 0xFFFF ? 1 : s.seq + 1;
  p.SetStamp({static_cast<std::uint8_t>(s.seq & 0xFF), static_cast<std::uint8_t>(s.seq >> 8)});
  // A link can only be taken up again during a round, and only by a client that has seen the deal,
  // so what came before the deal is never needed again.
  if (p.MessageType() == msg::RoundStart) s.sent.clear();
  s.sent.emplace_back(s.seq, p);
  if (s.sent.size() > kReplayLimit) s.sent.pop_front();
  if (s.fd < 0) return;
  auto it = conns_.find(s.fd);
  if (it != conns_.end()) Queue(it->second, p);
}

void GameServer::HandlePacket(Conn& c, const Packet& p) {
  const std::uint8_t type = p.MessageType();
  if (c.retired) return;
  if (c.account.empty()) {
    if (type == msg::EnterTable)
      Login(c, p);
    else if (type == msg::ReconnectRequest)
      Relogin(c, p);
    else
      CloseForBadInput(c, "a packet of type " + std::to_string(type) + " before the login");
    return;
  }
  auto s = sessions_.find(c.account);
  if (s == sessions_.end()) return;
  auto t = tables_.find(s->second.table);
  if (t == tables_.end()) return;
  Table& table = *t->second;
  const int seat = s->second.seat;
  const double now = Now();
  // A packet that does not decode, or of a type no client sends, comes from a broken or hostile
  // client: its connection ends (the seat waits as for any lost link) and nothing of it is applied.
  auto malformed = [&] { CloseForBadInput(c, "a malformed packet of type " + std::to_string(type)); };
  switch (type) {
    case msg::Bid:
      if (auto bid = wire::Decode<received::Bid>(p))
        table.Bid(seat, bid->bid, now);
      else
        return malformed();
      break;
    case msg::Play:
      if (auto play = wire::Decode<received::Play>(p)) {
        if (auto claim = ClaimOf(*play)) table.Play(seat, *claim, now);
      } else {
        return malformed();
      }
      break;
    case msg::SeatStatus:
      if (auto status = wire::Decode<received::SeatStatus>(p)) {
        if (status->ready) {
          table.Ready(seat, now);
        } else {
          Log("leave: " + c.account);
          table.Leave(seat, now);
        }
      } else {
        return malformed();
      }
      break;
    case msg::ChatSend:
      if (auto chat = wire::Decode<received::ChatSend>(p)) {
        if (now - c.lastChat >= config_.chatGapSeconds) {
          c.lastChat = now;
          table.Chat(seat, chat->text, now);
        }
      } else {
        return malformed();
      }
      break;
    case msg::KeepAlive:
    case msg::EnterTable:
    case msg::ReconnectRequest:
      break;  // the link is alive; a second login on a logged-in link changes nothing
    default: return malformed();
  }
  Drain(table);
}

void GameServer::Login(Conn& c, const Packet& p) {
  const received::EnterTable f = *wire::Decode<received::EnterTable>(p);
  const auto check = CheckTicket(config_.secret, f.account, f.ticket, static_cast<std::int64_t>(std::time(nullptr)));
  if (check != TicketCheck::Valid) {
    static const char* const kWhy[] = {"valid", "malformed", "bad signature", "expired"};
    Log("login refused (" + std::string(kWhy[static_cast<int>(check)]) + "): " + Printable(f.account));
    Refuse(c, EnterAnswer(kEnterRefused, config_.table.turnSeconds, ""));
    return;
  }
  const double now = Now();
  if (auto old = sessions_.find(f.account); old != sessions_.end()) {
    // A newer login of the same account wins; the older link is told why it goes.
    Log("duplicate login: " + f.account + " replaces its older session");
    auto t = tables_.find(old->second.table);
    if (t != tables_.end()) {
      t->second->Leave(old->second.seat, now, kDuplicateNotice);
      Drain(*t->second);
    }
    if (auto again = sessions_.find(f.account); again != sessions_.end()) {
      Detach(again->second);
      sessions_.erase(again);
    }
  }
  const auto profile = storeFailed_ ? std::nullopt : store_.Login(f.account, config_.startGold);
  const bool full = tables_.size() >= config_.maxTables;
  if (!profile || profile->wealth < config_.table.roomStake || full) {
    Log("login cannot start a table: " + f.account +
        (storeFailed_ ? " (no new rounds: the account store cannot write)" : profile ? "" : " (account store failed)"));
    Refuse(c, EnterAnswer(kEnterFailed, config_.table.turnSeconds, ""));
    return;
  }
  Session& s = sessions_[f.account];
  s = Session{};
  s.account = f.account;
  s.ticket = f.ticket;
  s.fd = c.fd;
  c.account = f.account;
  SetDeadline(c, 0);
  const std::string advert = "http://" + config_.host + ":" + std::to_string(httpPort_) + "/ad/adkvo.php";
  SendToSession(s, EnterAnswer(kEnterAccepted, config_.table.turnSeconds, advert));
  Table* table = SeatNewcomer(s, *profile);
  Log("login: " + f.account + " at table " + std::to_string(s.table) + " seat " + std::to_string(s.seat));
  Drain(*table);
}

Table* GameServer::SeatNewcomer(Session& s, const Profile& profile) {
  Table* table = nullptr;
  for (auto& [id, t] : tables_)
    if (t->OpenSeat() >= 0) {
      table = t.get();
      break;
    }
  if (!table) {
    const int id = nextTable_++;
    auto created = std::make_unique<Table>(id, config_.table, config_.seed + static_cast<std::uint64_t>(id));
    created->UseBotLedger(&bots_);
    table = created.get();
    tables_[id] = std::move(created);
  }
  s.table = table->id();
  s.seat = table->OpenSeat();
  table->SeatHuman(s.seat, profile, Now());
  return table;
}

void GameServer::Relogin(Conn& c, const Packet& p) {
  const received::ReconnectRequest f = *wire::Decode<received::ReconnectRequest>(p);
  const std::uint16_t stamp = static_cast<std::uint16_t>(f.stamp[0] | (f.stamp[1] << 8));
  auto it = sessions_.find(f.account);
  bool ok = it != sessions_.end() && ConstantTimeEquals(f.ticket, it->second.ticket) &&
            tables_.count(it->second.table) > 0;
  std::size_t from = 0;
  if (ok) {
    const auto& sent = it->second.sent;
    if (stamp == 0) {
      ok = sent.empty() || sent.front().first == 1;
    } else {
      const auto seen = std::find_if(sent.begin(), sent.end(), [stamp](const auto& e) { return e.first == stamp; });
      ok = seen != sent.end();
      from = static_cast<std::size_t>(seen - sent.begin()) + 1;
    }
  }
  if (!ok) {
    Log("re-login refused: " + Printable(f.account));
    Refuse(c, sent::Encode(sent::ReconnectResult{false}));
    return;
  }
  Session& s = it->second;
  if (s.fd >= 0 && s.fd != c.fd) Detach(s);
  s.fd = c.fd;
  c.account = s.account;
  SetDeadline(c, 0);
  Queue(c, sent::Encode(sent::ReconnectResult{true}));
  for (std::size_t i = from; i < s.sent.size(); ++i) Queue(c, s.sent[i].second);
  Table& table = *tables_[s.table];
  table.LinkBack(s.seat);
  Log("re-login: " + s.account + " after stamp " + std::to_string(stamp) + " (" + std::to_string(s.sent.size() - from) +
      " packets replayed)");
  Drain(table);
}

void GameServer::Detach(Session& s) {
  if (s.fd < 0) return;
  auto it = conns_.find(s.fd);
  if (it != conns_.end()) {
    it->second.account.clear();
    it->second.retired = true;
    SetDeadline(it->second, Now() + kRetireSeconds);
    it->second.in.clear();
  }
  s.fd = -1;
}

void GameServer::Store(Table& t) {
  if (t.Changed().empty() && t.Ledger().empty()) return;
  const bool round = std::any_of(t.Ledger().begin(), t.Ledger().end(), [](const LedgerEntry& e) { return e.kind == "round"; });
  if (!store_.Commit(t.Changed(), t.Ledger())) {
    // Nothing of it was written. A result not on disk is never shown; the balances stay as stored.
    if (round) t.VoidSettlement(kVoidNotice);
    const std::string table = "table " + std::to_string(t.id());
    Log("account store: cannot write (" + store_.LastError() + "): " +
        (round ? "the round at " + table + " is void" : "a change at " + table + " is lost") +
        (storeFailed_ ? "" : "; no new rounds from now on"));
    if (!storeFailed_) {
      storeFailed_ = true;
      for (auto& [id, other] : tables_) {
        other->StopDealing(kPauseNotice);
        if (other.get() != &t) Drain(*other);
      }
    }
  }
  t.Changed().clear();
  t.Ledger().clear();
}

void GameServer::Drain(Table& t) {
  // What the table changed is stored before anything it has to say goes out: a result reaches the
  // players only once it is on disk.
  Store(t);
  auto outbox = std::move(t.Outbox());
  t.Outbox().clear();
  for (const auto& out : outbox) {
    auto s = sessions_.find(out.account);
    if (s != sessions_.end()) SendToSession(s->second, out.packet);
  }
  auto released = std::move(t.Released());
  t.Released().clear();
  for (const std::string& account : released) {
    auto s = sessions_.find(account);
    if (s == sessions_.end() || s->second.table != t.id()) continue;
    Detach(s->second);
    sessions_.erase(s);
  }
  Schedule(t);
}

void GameServer::DropConn(int fd) {
  auto it = conns_.find(fd);
  if (it == conns_.end()) return;
  const std::string account = it->second.account;
  // A link closed for bad input has had its line in the log already.
  const bool logged = it->second.retired;
  if (it->second.deadline > 0) deadlines_.erase({it->second.deadline, fd});
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
  ::close(fd);
  conns_.erase(it);
  if (account.empty()) return;
  auto s = sessions_.find(account);
  if (s == sessions_.end() || s->second.fd != fd) return;
  s->second.fd = -1;
  auto t = tables_.find(s->second.table);
  if (t == tables_.end()) return;
  if (!logged) Log("link lost: " + account);
  t->second->LinkLost(s->second.seat, Now());
  Drain(*t->second);
}

std::string GameServer::Command(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "kick") {
    std::string account;
    in >> account;
    std::string notice;
    std::getline(in, notice);
    notice.erase(0, notice.find_first_not_of(' '));
    auto s = sessions_.find(account);
    if (s == sessions_.end()) return "kick: no such player: " + Printable(account);
    auto t = tables_.find(s->second.table);
    if (t == tables_.end()) return "kick: no table";
    t->second->Leave(s->second.seat, Now(), notice.empty() ? kOperatorNotice : notice);
    Drain(*t->second);
    return "kicked " + account;
  }
  if (verb == "drop" || verb == "ready") {
    std::string account;
    in >> account;
    auto s = sessions_.find(account);
    if (s == sessions_.end()) return verb + ": no such player: " + Printable(account);
    if (verb == "drop") {
      // As if the network had failed: the link closes without a word and the seat waits the grace.
      if (s->second.fd < 0) return "drop: " + account + " has no link";
      DropConn(s->second.fd);
      return "dropped " + account;
    }
    auto t = tables_.find(s->second.table);
    if (t == tables_.end()) return "ready: no table";
    t->second->Ready(s->second.seat, Now());
    Drain(*t->second);
    return "ready " + account;
  }
  if (verb == "seat") {
    std::string account;
    in >> account;
    auto s = sessions_.find(account);
    if (s == sessions_.end()) return "seat: no such player: " + Printable(account);
    auto t = tables_.find(s->second.table);
    if (t == tables_.end()) return "seat: no table";
    return "seat " + account + ": " + SeatReport(*t->second, s->second.seat);
  }
  if (verb == "tables") {
    std::ostringstream out;
    out << tables_.size() << " tables, " << sessions_.size() << " players, " << RoundsPlayed() << " rounds";
    for (const auto& [id, t] : tables_) {
      out << "; table " << id << ":";
      for (int seat = 0; seat < 3; ++seat) {
        const Profile* p = t->Occupant(seat);
        out << ' ' << (p ? p->account : "-") << (t->IsHuman(seat) && !t->IsConnected(seat) ? "(away)" : "");
      }
    }
    return out.str();
  }
  return "commands: kick ACCOUNT [notice] | drop ACCOUNT | ready ACCOUNT | seat ACCOUNT | tables";
}

}  // namespace zandorel::server
