// The reference server's speed: whole bot rounds in one process on one core, and concurrent tables
// over loopback with the time each human turn takes to be answered.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <queue>
#include <thread>
#include <pthread.h>
#include <utility>

#include "server/account_store.h"
#include "server/game_server.h"
#include "server/play_check.h"
#include "server/simple_play.h"
#include "server/table.h"
#include "server/ticket.h"

namespace {

using namespace zandorel;
using namespace zandorel::server;

// Whole rounds between three bots, deal and auction included, on a virtual clock.
void BM_BotRounds(benchmark::State& state) {
  TableConfig config;
  config.botDelay = 0;
  config.wild = state.range(0) != 0;
  Table table(1, config, 12345);
  for (int s = 0; s < 3; ++s) table.SeatBot(s, 0);
  double now = 0;
  // One tick runs every move that is due, which with no bot delay is many rounds.
  for (auto _ : state) table.Tick(now += 1);
  state.counters["rounds/s"] = benchmark::Counter(static_cast<double>(table.RoundsPlayed()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotRounds)->Arg(1)->Arg(0)->ArgNames({"wild"});

void BM_RuleOnAPlay(benchmark::State& state) {
  const WildRules wild{9, 4};
  const std::vector<CardCode> hand = {MakeCardCode(4, 1, false, 0), MakeCardCode(5, 1, false, 1),
                                      MakeCardCode(6, 1, false, 2), MakeCardCode(7, 1, false, 3),
                                      MakeCardCode(9, 2, true, 4),  MakeCardCode(12, 4, false, 5)};
  PlayClaim claim;
  claim.pattern = Straight;
  claim.ids = {0, 1, 2, 3, 4};
  claim.wildIds = {4};
  claim.wildRanks = {8};
  for (auto _ : state) benchmark::DoNotOptimize(CheckPlay(hand, claim, wild, nullptr));
}
BENCHMARK(BM_RuleOnAPlay);

// One settlement stored as the server stores it: the ledger entry and three players' rows in one
// transaction, in a database file in the write-ahead log at the normal sync level.
void BM_StoreSettlement(benchmark::State& state) {
  char dir[] = "/tmp/zandorel-bench-store-XXXXXX";
  if (!::mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(dir) + "/accounts.sqlite";
  {
    std::string error;
    auto store = AccountStore::Open(path, error);
    if (!store) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::vector<Profile> players;
    for (const char* account : {"ann", "bob", "cat"}) players.push_back(*store->Login(account, 1'000'000));
    LedgerEntry entry{"round", 1, 100, 30, 2, {}};
    for (int s = 0; s < 3; ++s) entry.seats.push_back({s, players[std::size_t(s)].account, s == 0 ? 1200 : -600, s == 0 ? 1164 : -600, s == 0 ? 36 : 0, 0});
    for (auto _ : state) {
      for (int s = 0; s < 3; ++s) players[std::size_t(s)].wealth += entry.seats[std::size_t(s)].final;
      if (!store->Commit(players, {entry})) state.SkipWithError(store->LastError().c_str());
    }
  }
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
  ::rmdir(dir);
}
BENCHMARK(BM_StoreSettlement)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- Concurrent tables over loopback ----

constexpr const char* kSecret = "bench-secret-0123456789abcdef";

using Clock = std::chrono::steady_clock;

// The players of the load: one scripted player per table, all served by one thread through one
// epoll set, so that the client side costs what arrives and not the number of players. Each answers
// as a player would, at once: no bids, the lowest card when leading, a pass otherwise, ready again
// after each result; the time from a move to its echo is the move's answer time.
class LoadPlayers {
 public:
  // `think`: how long a player takes over each bid and play (0: answers at once).
  explicit LoadPlayers(std::chrono::milliseconds think = {}) : epoll_(::epoll_create1(EPOLL_CLOEXEC)), think_(think) {}
  ~LoadPlayers() {
    for (const Player& p : players_) ::close(p.fd);
    for (int fd : quiet_) ::close(fd);
    ::close(epoll_);
  }

  // Logs `count` players in, one by one, each at a table of its own once the bots have taken the
  // other seats; false when one is not seated within two seconds.
  bool Join(int port, const std::string& secret, int count, const std::string& prefix = "load") {
    const auto expiry = static_cast<std::int64_t>(std::time(nullptr)) + 24 * 3600;
    for (int i = 0; i < count; ++i) {
      Player& p = players_.emplace_back();
      p.fd = Dial(port);
      if (p.fd < 0) return false;
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.u32 = static_cast<std::uint32_t>(players_.size() - 1);
      ::epoll_ctl(epoll_, EPOLL_CTL_ADD, p.fd, &e);
      const std::string account = prefix + std::to_string(i);
      Send(p, received::Encode(received::EnterTable{account, MakeTicket(secret, account, expiry)}).value());
      const std::size_t want = players_.size();
      Serve(Clock::now() + std::chrono::seconds(2), [&] { return seated_ >= want; });
      if (seated_ < want) return false;
      Send(p, received::Encode(received::SeatStatus{p.mask, true}));
    }
    return true;
  }

  // Opens connections that never log in: half of them send nothing, the other half one byte a
  // second each (the bytes spread evenly over the second), never a whole packet.
  void OpenQuiet(int port, int count) {
    for (int i = 0; i < count; ++i)
      if (const int fd = Dial(port); fd >= 0) quiet_.push_back(fd);
    dripStart_ = Clock::now();
    drips_ = 0;
  }

  // Plays until `end`, or until `done` holds.
  template <class Done>
  void Serve(Clock::time_point end, const Done& done) {
    epoll_event events[512];
    while (!done()) {
      const auto now = Clock::now();
      if (now >= end) return;
      Drip(now);
      while (!thinking_.empty() && thinking_.top().first <= now) {
        Player& p = players_[thinking_.top().second];
        thinking_.pop();
        if (p.thoughtRound == p.round) Act(p, p.next, p.leads);
      }
      const int wait = !thinking_.empty() || !quiet_.empty() ? 1 : 20;
      const int n = ::epoll_wait(epoll_, events, 512, wait);
      for (int i = 0; i < n; ++i) Read(players_[events[i].data.u32]);
    }
  }
  void Serve(Clock::time_point end) {
    Serve(end, [] { return false; });
  }

  // The answer times since the last call, sorted, and the rounds finished.
  std::vector<double> TakeLatencies() {
    std::vector<double> out = std::move(latencies_);
    latencies_.clear();
    std::sort(out.begin(), out.end());
    return out;
  }
  std::uint64_t TakeRounds() { return std::exchange(rounds_, 0); }

 private:
  struct Player {
    int fd = -1;
    std::uint8_t mask = 0;
    std::vector<CardCode> hand;
    bool landlordKnown = false;
    bool hasBid = false;  // every seat bids once in an auction
    bool between = false;  // from a round's result to the next deal
    int round = 0;         // deals seen
    int thoughtRound = 0;  // the deal the action being thought over belongs to
    std::vector<std::uint8_t> in;
    Clock::time_point sentAt{};
    bool waiting = false;  // an action is out and its echo not back yet
    std::uint8_t next = 0;  // the action being thought over
    bool leads = false;
  };

  static int Dial(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
  }

  static void Send(Player& p, const Packet& packet) {
    (void)::send(p.fd, packet.bytes.data(), packet.bytes.size(), MSG_NOSIGNAL);
  }

  void Drip(Clock::time_point now) {
    const std::size_t half = quiet_.size() / 2;
    if (half == 0) return;
    const auto due = static_cast<std::size_t>(std::chrono::duration<double>(now - dripStart_).count() * static_cast<double>(half));
    for (; drips_ < due; ++drips_) {
      const char byte = 0;
      (void)::send(quiet_[half + drips_ % half], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
  }

  // Acts now, or once the think time has passed.
  void Decide(Player& p, std::uint8_t type, bool leads, Clock::time_point now) {
    if (think_.count() == 0) return Act(p, type, leads);
    p.next = type;
    p.leads = leads;
    p.thoughtRound = p.round;
    thinking_.push({now + think_, static_cast<std::size_t>(&p - players_.data())});
  }

  void Act(Player& p, std::uint8_t type, bool leads) {
    if (p.between) return;
    Packet out = received::Encode(received::Bid{p.mask, 0});
    if (type == msg::Play) out = received::Encode(SimplePlay(p.mask, p.hand, leads));
    Send(p, out);
    p.sentAt = Clock::now();
    p.waiting = true;
  }

  void Read(Player& p) {
    std::uint8_t buffer[65536];
    const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) {
      if (n == 0) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, p.fd, nullptr);  // the server has gone
      return;
    }
    p.in.insert(p.in.end(), buffer, buffer + n);
    const auto now = Clock::now();
    std::size_t at = 0;
    for (; p.in.size() - at >= kPacketSize; at += kPacketSize) {
      Packet m;
      std::copy_n(p.in.begin() + static_cast<std::ptrdiff_t>(at), kPacketSize, m.bytes.begin());
      Handle(p, m, now);
    }
    p.in.erase(p.in.begin(), p.in.begin() + static_cast<std::ptrdiff_t>(at));
  }

  void Handle(Player& p, const Packet& m, Clock::time_point now) {
    if (p.waiting && m.SeatMask() == p.mask && (m.MessageType() == msg::TurnUpdate || m.MessageType() == msg::BidUpdate)) {
      latencies_.push_back(std::chrono::duration<double, std::milli>(now - p.sentAt).count());
      p.waiting = false;
    }
    switch (m.MessageType()) {
      case msg::SeatInfo: {
        const auto seat = wire::Decode<sent::SeatInfo>(m);
        if (p.mask == 0) p.mask = seat->receiverMask;
        if (seat->seatMask != p.mask && seat->seatMask == MaskOf(NextSeat(NextSeat(*SeatOfMask(p.mask))))) ++seated_;
        break;
      }
      case msg::RoundStart: {
        const auto deal = wire::Decode<sent::RoundStart>(m);
        p.hand.assign(deal->hand.begin(), deal->hand.end());
        p.landlordKnown = false;
        p.hasBid = false;
        p.between = false;
        ++p.round;
        break;
      }
      case msg::BidUpdate: {
        const auto bid = wire::Decode<sent::BidUpdate>(m);
        // A bid out of turn would never be echoed, and the wait for the next echo would count as
        // the answer time.
        if (!p.hasBid &&
            ((bid->event == sent::BidEvent::AuctionOpen && bid->seatMask == p.mask) ||
             (bid->event == sent::BidEvent::SeatBid && !p.landlordKnown && MaskOf(NextSeat(*SeatOfMask(bid->seatMask))) == p.mask))) {
          p.hasBid = true;
          Decide(p, msg::Bid, false, now);
        }
        if (bid->event == sent::BidEvent::Landlord) {
          p.landlordKnown = true;
          if (bid->seatMask == p.mask) p.hand.insert(p.hand.end(), bid->bottomCards.begin(), bid->bottomCards.end());
        }
        break;
      }
      case msg::TurnUpdate: {
        const auto turn = wire::Decode<sent::TurnUpdate>(m);
        if (turn->actorMask == p.mask)
          for (int k = 0; k < turn->count; ++k)
            std::erase_if(p.hand, [&](CardCode c) { return CardIdOf(c) == CardIdOf(turn->cards[k]); });
        if (turn->nextMask == p.mask) Decide(p, msg::Play, turn->trickOver, now);
        break;
      }
      case msg::RoundResult:
        // The round's last play names a next seat too: a move on it is ignored and never echoed.
        p.between = true;
        p.waiting = false;
        ++rounds_;
        Send(p, received::Encode(received::SeatStatus{p.mask, true}));
        break;
      default: break;
    }
  }

  int epoll_;
  std::chrono::milliseconds think_;
  using Thought = std::pair<Clock::time_point, std::size_t>;  // when, which player
  std::priority_queue<Thought, std::vector<Thought>, std::greater<>> thinking_;
  std::vector<Player> players_;
  std::vector<int> quiet_;
  Clock::time_point dripStart_{};
  std::size_t drips_ = 0;
  std::vector<double> latencies_;
  std::uint64_t rounds_ = 0;
  std::size_t seated_ = 0;  // players who see both bots at their table
};

double Quantile(const std::vector<double>& sorted, double q) {
  return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

double ThreadSeconds(pthread_t thread) {
  clockid_t id;
  timespec t{};
  if (::pthread_getcpuclockid(thread, &id) != 0 || ::clock_gettime(id, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Tables of one player and two bots on a server in this process (its own thread). `quiet` opens
// that many connections that never log in (half idle, half dripping a byte a second) before the
// measurement. `pace_ms` is how long the players think and the bots wait over each move: 0 plays
// flat out (every table then plays a round in about 0.3 s on a quiet machine, a hundred times faster
// than people do, and the answer times measure the queue of a saturated machine); 100 plays ten
// times faster than the server's default bot delay.
void BM_LoopbackTables(benchmark::State& state) {
  const int tables = static_cast<int>(state.range(0));
  const int quiet = static_cast<int>(state.range(1));
  const auto pace = std::chrono::milliseconds(state.range(2));
  std::string error;
  auto store = AccountStore::Open(":memory:", error);
  ServerConfig config;
  config.secret = kSecret;
  config.table.botDelay = std::chrono::duration<double>(pace).count();
  config.startGold = 1'000'000'000;  // nobody runs out of gold during the measurement
  config.maxConnections = 4000;
  config.maxTables = 4000;
  GameServer server(config, *store);
  if (!server.Listen(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::atomic<bool> stop{false};
  std::thread loop([&] { server.Run(stop); });
  LoadPlayers players(pace);
  const bool joined = players.Join(server.port(), kSecret, tables);
  players.OpenQuiet(server.port(), quiet);
  // The moves that waited while the quiet connections were opened are not counted.
  players.Serve(Clock::now() + std::chrono::seconds(1));
  players.TakeLatencies();
  players.TakeRounds();
  const double serverCpu = ThreadSeconds(loop.native_handle());
  for (auto _ : state) players.Serve(Clock::now() + std::chrono::seconds(3));
  const double serverSeconds = ThreadSeconds(loop.native_handle()) - serverCpu;
  stop = true;
  loop.join();
  if (!joined) state.SkipWithError("a player was not seated");
  const auto latencies = players.TakeLatencies();
  state.counters["tables"] = static_cast<double>(server.TableCount());
  state.counters["turns"] = static_cast<double>(latencies.size());
  state.counters["rounds"] = static_cast<double>(players.TakeRounds());
  state.counters["p50_ms"] = Quantile(latencies, 0.50);
  state.counters["p99_ms"] = Quantile(latencies, 0.99);
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
  // The server thread's CPU time per player move (the bots' moves around it included): what a move
  // costs the server, whatever else the machine is doing.
  state.counters["server_us_per_turn"] = latencies.empty() ? 0.0 : serverSeconds * 1e6 / static_cast<double>(latencies.size());
}
BENCHMARK(BM_LoopbackTables)
    ->Args({10, 0, 0})->Args({100, 0, 0})->Args({300, 0, 0})->Args({600, 0, 0})->Args({900, 0, 0})
    ->Args({900, 0, 100})->Args({900, 1000, 100})->Args({900, 1000, 0})
    ->ArgNames({"tables", "quiet", "pace_ms"})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same players against a server of its own process (bench/server_soak.sh): logs `tables`
// players in, then plays for `seconds`, printing a line of figures every `every` seconds.
int PlayAgainst(int port, const std::string& secretFile, int tables, double seconds, double every) {
  std::ifstream in(secretFile);
  std::string secret;
  std::getline(in, secret);
  LoadPlayers players;
  if (!players.Join(port, secret, tables, "soak")) {
    std::fprintf(stderr, "bench_server: a player was not seated\n");
    return 1;
  }
  std::printf("seated %d\n", tables);
  std::fflush(stdout);
  players.TakeLatencies();
  players.TakeRounds();
  const auto start = Clock::now();
  for (double at = every; at <= seconds + 1e-9; at += every) {
    players.Serve(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at)));
    const auto latencies = players.TakeLatencies();
    std::printf("at %.0f s: rounds %llu turns %zu p50_ms %.2f p99_ms %.2f max_ms %.2f\n", at,
                static_cast<unsigned long long>(players.TakeRounds()), latencies.size(), Quantile(latencies, 0.5),
                Quantile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

// `bench_server --play PORT SECRET_FILE TABLES SECONDS EVERY` plays against a running server;
// anything else runs the benchmarks.
int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--play")
    return PlayAgainst(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atof(argv[5]), std::atof(argv[6]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
