// The reference server's speed: whole bot rounds in one process on one core, and concurrent tables
// over loopback with the time each human turn takes to be answered.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "server/account_store.h"
#include "server/game_server.h"
#include "server/play_check.h"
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
// transaction, in a database file in the write-ahead log with a full sync at each commit.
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

struct Player {
  int fd = -1;
  std::uint8_t mask = 0;
  std::vector<CardCode> hand;
  bool landlordKnown = false;
  std::vector<std::uint8_t> in;
  std::chrono::steady_clock::time_point sentAt{};
  bool waiting = false;  // an action is out and its echo not back yet
};

void SendPacket(Player& p, Packet packet) {
  (void)::send(p.fd, packet.bytes.data(), packet.bytes.size(), MSG_NOSIGNAL);
}

void Act(Player& p, std::uint8_t type, bool leads) {
  Packet out = received::Encode(received::Bid{p.mask, 0});
  if (type == msg::Play) {
    received::Play play;
    play.seatMask = p.mask;
    play.pass = !leads || p.hand.empty();
    if (!play.pass) {
      CardCode c = *std::min_element(p.hand.begin(), p.hand.end(),
                                     [](CardCode a, CardCode b) { return (a & 0xFFFF) < (b & 0xFFFF); });
      play.count = 1;
      play.pattern = Single;
      play.cardIds[0] = static_cast<std::uint8_t>(CardIdOf(c));
      if (IsWild(c)) {
        play.wildCount = 1;
        play.wilds[0] = {static_cast<std::uint8_t>(RankOf(c)), static_cast<std::uint8_t>(SuitBitOf(c)),
                         static_cast<std::uint8_t>(RankOf(c)), 1, static_cast<std::uint8_t>(CardIdOf(c))};
      }
    }
    out = received::Encode(play);
  }
  SendPacket(p, out);
  p.sentAt = std::chrono::steady_clock::now();
  p.waiting = true;
}

void BM_LoopbackTables(benchmark::State& state) {
  const int tables = static_cast<int>(state.range(0));
  std::string error;
  auto store = AccountStore::Open(":memory:", error);
  ServerConfig config;
  config.secret = kSecret;
  config.table.botDelay = 0;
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

  std::vector<Player> players(static_cast<std::size_t>(tables));
  std::vector<double> latencies;
  std::uint64_t rounds = 0;
  std::size_t seated = 0;  // players who see both bots at their table

  // Reads what arrived for every player and answers as a player would: no bids, the lowest card
  // when leading, a pass otherwise, ready again after each result.
  const auto service = [&](std::chrono::steady_clock::time_point end, const auto& done) {
    std::vector<pollfd> fds;
    for (const Player& p : players)
      if (p.fd >= 0) fds.push_back({p.fd, POLLIN, 0});
    while (std::chrono::steady_clock::now() < end && !done()) {
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      for (std::size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        Player& p = players[i];
        std::uint8_t buffer[16384];
        const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) continue;
        p.in.insert(p.in.end(), buffer, buffer + n);
        while (p.in.size() >= kPacketSize) {
          Packet m;
          std::copy_n(p.in.begin(), kPacketSize, m.bytes.begin());
          p.in.erase(p.in.begin(), p.in.begin() + kPacketSize);
          const auto now = std::chrono::steady_clock::now();
          if (p.waiting && m.SeatMask() == p.mask &&
              (m.MessageType() == msg::TurnUpdate || m.MessageType() == msg::BidUpdate)) {
            latencies.push_back(std::chrono::duration<double, std::milli>(now - p.sentAt).count());
            p.waiting = false;
          }
          switch (m.MessageType()) {
            case msg::SeatInfo: {
              const auto seat = wire::Decode<sent::SeatInfo>(m);
              if (p.mask == 0) p.mask = seat->receiverMask;
              if (seat->seatMask != p.mask && seat->seatMask == MaskOf(NextSeat(NextSeat(*SeatOfMask(p.mask)))))
                ++seated;
              break;
            }
            case msg::RoundStart: {
              const auto deal = wire::Decode<sent::RoundStart>(m);
              p.hand.assign(deal->hand.begin(), deal->hand.end());
              p.landlordKnown = false;
              break;
            }
            case msg::BidUpdate: {
              const auto bid = wire::Decode<sent::BidUpdate>(m);
              if ((bid->event == sent::BidEvent::AuctionOpen && bid->seatMask == p.mask) ||
                  (bid->event == sent::BidEvent::SeatBid && !p.landlordKnown &&
                   MaskOf(NextSeat(*SeatOfMask(bid->seatMask))) == p.mask))
                Act(p, msg::Bid, false);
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
              if (turn->nextMask == p.mask) Act(p, msg::Play, turn->trickOver);
              break;
            }
            case msg::RoundResult:
              ++rounds;
              SendPacket(p, received::Encode(received::SeatStatus{p.mask, true}));
              break;
            default: break;
          }
        }
      }
    }
  };

  // Players arrive one by one, each at a table of its own once the bots have taken the other seats.
  const auto expiry = static_cast<std::int64_t>(std::time(nullptr)) + 3600;
  for (int i = 0; i < tables; ++i) {
    Player& p = players[static_cast<std::size_t>(i)];
    p.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(p.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    const int one = 1;
    ::setsockopt(p.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::string account = "load" + std::to_string(i);
    const std::string ticket = MakeTicket(kSecret, account, expiry);
    SendPacket(p, received::Encode(received::EnterTable{account, ticket}).value());
    const std::size_t want = static_cast<std::size_t>(i) + 1;
    service(std::chrono::steady_clock::now() + std::chrono::seconds(2), [&] { return seated >= want; });
    SendPacket(p, received::Encode(received::SeatStatus{p.mask, true}));
  }
  latencies.clear();
  rounds = 0;
  for (auto _ : state)
    service(std::chrono::steady_clock::now() + std::chrono::seconds(3), [] { return false; });
  stop = true;
  loop.join();
  state.counters["tables"] = static_cast<double>(server.TableCount());
  for (const Player& p : players) ::close(p.fd);
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))];
  };
  state.counters["turns"] = static_cast<double>(latencies.size());
  state.counters["rounds"] = static_cast<double>(rounds);
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
}
BENCHMARK(BM_LoopbackTables)->Arg(10)->Arg(100)->Arg(300)->Arg(600)->Arg(900)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
