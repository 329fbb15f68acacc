#include "server/game_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <random>

#include "loopback_client.h"
#include "server/ticket.h"

namespace zandorel::server {
namespace {

using testing::LoopbackClient;

constexpr const char* kSecret = "loopback-test-secret-0123456789";

std::int64_t UnixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

Packet LoginPacket(std::uint8_t type, const std::string& account, const std::string& ticket, std::uint16_t stamp = 0) {
  Packet p = Packet::OfType(type);
  for (std::size_t i = 0; i < account.size() && i < 16; ++i) p[16 + i] = static_cast<std::uint8_t>(account[i]);
  for (std::size_t i = 0; i < ticket.size() && 32 + i < 260; ++i) p[32 + i] = static_cast<std::uint8_t>(ticket[i]);
  p[260] = static_cast<std::uint8_t>(stamp & 0xFF);
  p[261] = static_cast<std::uint8_t>(stamp >> 8);
  return p;
}

std::uint16_t Stamp(const Packet& p) { return static_cast<std::uint16_t>(p[260] | (p[261] << 8)); }

std::int64_t Signed(const Packet& p, std::size_t signAt, std::size_t at) {
  std::int64_t v = 0;
  for (int b = 7; b >= 0; --b) v = v * 256 + p[at + b];
  return p[signAt] == 0 ? -v : v;
}

// A player who bids nothing, leads its lowest card and passes otherwise.
struct ScriptedPlayer {
  ScriptedPlayer(int port, std::string who) : link(std::make_unique<LoopbackClient>(port)), account(std::move(who)) {
    ticket = MakeTicket(kSecret, account, UnixNow() + 3600);
  }
  void Login() { link->Send(LoginPacket(msg::EnterTable, account, ticket)); }
  void Ready() {
    Packet p = Packet::OfType(msg::SeatStatus, mask);
    p[15] = 1;
    link->Send(p);
  }
  void Bid() {
    Packet p = Packet::OfType(msg::Bid, mask);
    link->Send(p);
  }
  void Act(bool leads) {
    Packet p = Packet::OfType(msg::Play, mask);
    if (!leads || hand.empty()) {
      p[15] = 1;
    } else {
      CardCode c = hand.front();
      for (CardCode h : hand)
        if ((h & 0xFFFF) < (c & 0xFFFF)) c = h;
      p[15] = 2;
      p[17] = 1;
      p[18] = 1;
      p[20] = static_cast<std::uint8_t>(CardIdOf(c));
      if (IsWild(c)) {
        p[16] = 1;
        p[40] = static_cast<std::uint8_t>(RankOf(c) * 16 + SuitBitOf(c));
        p[41] = static_cast<std::uint8_t>(RankOf(c));
        p[42] = 1;
        p[43] = static_cast<std::uint8_t>(CardIdOf(c));
      }
    }
    link->Send(p);
  }
  void React() {
    link->Poll();
    for (; handled < link->received.size(); ++handled) {
      const Packet p = link->received[handled];
      switch (p.MessageType()) {
        case msg::SeatInfo:
          if (mask == 0) mask = p[6];
          break;
        case msg::RoundStart:
          hand.clear();
          for (int i = 0; i < 17; ++i) hand.push_back(static_cast<CardCode>(p.U32(16 + 4 * i)));
          landlordKnown = false;
          break;
        case msg::BidUpdate:
          if (p[15] == 2 && p[6] == mask) Bid();
          if (p[15] == 0 && !landlordKnown && MaskOf(NextSeat(*SeatOfMask(p[6]))) == mask) Bid();
          if (p[15] == 1) {
            landlordKnown = true;
            if (p[6] == mask)
              for (int i = 0; i < 3; ++i) hand.push_back(static_cast<CardCode>(p.U32(16 + 4 * i)));
          }
          break;
        case msg::TurnUpdate:
          if (p[6] == mask)
            for (int i = 0; i < p[17]; ++i)
              std::erase_if(hand, [&](CardCode c) { return CardIdOf(c) == p[23 + 4 * i]; });
          if (p[11] == mask) Act(p[15] == 1);
          break;
        default: break;
      }
    }
  }
  std::vector<Packet> OfType(std::uint8_t type) const {
    std::vector<Packet> out;
    for (const Packet& p : link->received)
      if (p.MessageType() == type) out.push_back(p);
    return out;
  }

  std::unique_ptr<LoopbackClient> link;
  std::string account;
  std::string ticket;
  std::uint8_t mask = 0;
  std::vector<CardCode> hand;
  bool landlordKnown = false;
  std::size_t handled = 0;
};

class GameServerTest : public ::testing::Test {
 protected:
  void Start(TableConfig table = {}) {
    std::string error;
    store = AccountStore::Open(":memory:", error);
    ASSERT_TRUE(store) << error;
    ServerConfig config;
    config.secret = kSecret;
    config.seed = 42;
    config.table = table;
    server = std::make_unique<GameServer>(config, *store);
    ASSERT_TRUE(server->Listen(error)) << error;
  }
  // Drives the server and the players until `done` holds or `seconds` of real time pass.
  bool Until(const std::function<bool()>& done, double seconds, std::vector<ScriptedPlayer*> players = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      server->RunOnce(5);
      for (ScriptedPlayer* p : players) p->React();
      if (done()) return true;
    }
    return false;
  }

  std::unique_ptr<AccountStore> store;
  std::unique_ptr<GameServer> server;
};

TableConfig Quick() {
  TableConfig t;
  t.botDelay = 0.01;
  return t;
}

TEST_F(GameServerTest, RefusesBadAndExpiredTickets) {
  Start();
  struct Case {
    const char* name;
    std::string account, ticket;
  };
  const Case cases[] = {
      {"expired", "ann", MakeTicket(kSecret, "ann", UnixNow() - 5)},
      {"wrong secret", "ann", MakeTicket("some-other-secret-000", "ann", UnixNow() + 60)},
      {"ticket of another account", "ann", MakeTicket(kSecret, "bob", UnixNow() + 60)},
      {"malformed", "ann", "garbage"},
      {"empty account", "", MakeTicket(kSecret, "", UnixNow() + 60)},
  };
  for (const Case& c : cases) {
    LoopbackClient client(server->port());
    client.Send(LoginPacket(msg::EnterTable, c.account, c.ticket));
    ASSERT_TRUE(Until([&] { return client.Poll() && !client.received.empty(); }, 5)) << c.name;
    ASSERT_EQ(client.received.size(), 1u) << c.name;
    // The server leaves the closing to the client, which must read the answer first.
    Until([] { return false; }, 0.05);
    EXPECT_TRUE(client.Poll()) << c.name;
    EXPECT_EQ(client.received[0].MessageType(), msg::EnterResult) << c.name;
    EXPECT_EQ(client.received[0][15], kEnterRefused) << c.name;
  }
  EXPECT_EQ(server->TableCount(), 0u);
}

TEST_F(GameServerTest, PlaysAWholeRoundAgainstBotsAndStoresTheResult) {
  TableConfig table = Quick();
  table.turnSeconds = 17;
  Start(table);
  ScriptedPlayer ann(server->port(), "ann");
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.OfType(msg::SeatInfo).size() == 3; }, 5, {&ann}));
  const Packet enter = ann.link->received.at(0);
  EXPECT_EQ(enter.MessageType(), msg::EnterResult);
  EXPECT_EQ(enter[15], kEnterAccepted);
  EXPECT_EQ(enter[11], 17);
  EXPECT_EQ(ReadText(enter, 16, 100), "http://127.0.0.1:" + std::to_string(server->httpPort()) + "/ad/adkvo.php");
  ann.Ready();
  ASSERT_TRUE(Until([&] { return !ann.OfType(msg::RoundResult).empty(); }, 30, {&ann}));

  // Every packet carries the next stamp of the player's stay.
  for (std::size_t i = 0; i < ann.link->received.size(); ++i) EXPECT_EQ(Stamp(ann.link->received[i]), i + 1);

  const Packet result = ann.OfType(msg::RoundResult).at(0);
  ASSERT_EQ(result[15], 1);
  ASSERT_EQ((result[8] << 24) | (result[9] << 16) | (result[10] << 8) | result[11], 100) << "the room stake";

  // The figures follow from what the table saw: base score, bombs, who played, who went out.
  const bool wild = ann.OfType(msg::RoundStart).at(0)[96] > 0;
  const auto bids = ann.OfType(msg::BidUpdate);
  const auto named = std::find_if(bids.begin(), bids.end(), [](const Packet& p) { return p[15] == 1; });
  ASSERT_NE(named, bids.end());
  const std::uint8_t landlord = (*named)[6];
  std::int64_t multiplier = 1;
  std::map<std::uint8_t, int> plays;
  std::uint8_t winner = 0;
  for (const Packet& t : ann.OfType(msg::TurnUpdate)) {
    if (t[17] == 0) continue;
    ++plays[t[6]];
    winner = t[6];
    if (t[18] == SoftBomb || (t[18] >= HardBomb && !wild)) multiplier *= 2;
    if (t[18] >= HardBomb && wild) multiplier *= 4;
  }
  const bool landlordWon = winner == landlord;
  const bool spring = landlordWon ? plays.size() == 1 : plays[landlord] == 1;
  EXPECT_EQ(result[182], landlordWon && spring ? 1 : 0);
  EXPECT_EQ(result[183], !landlordWon && spring ? 1 : 0);
  const std::int64_t stake = 100 * ((*named)[11] / 10) * multiplier * (spring ? 2 : 1);
  std::int64_t paid = 0;
  for (int r = 0; r < 3; ++r) {
    const bool isLandlord = result[184 + r] == landlord;
    const std::int64_t t = Signed(result, 188 + r, 192 + 8 * r);
    EXPECT_EQ(t, (isLandlord == landlordWon ? 1 : -1) * (isLandlord ? 2 : 1) * stake) << "row " << r;
    const std::int64_t f = Signed(result, 216 + r, 220 + 8 * r);
    const std::int64_t wealthBefore = result[184 + r] == ann.mask ? 10000 : 1'000'000;
    if (t < 0) {
      EXPECT_EQ(f, -std::min(-t, wealthBefore)) << "a loser pays what it owes, at most its gold";
      paid -= f;
    }
  }
  std::int64_t shared = 0;
  for (int r = 0; r < 3; ++r) {
    const std::int64_t f = Signed(result, 216 + r, 220 + 8 * r);
    if (Signed(result, 188 + r, 192 + 8 * r) < 0) continue;
    const std::int64_t share = landlordWon ? paid : (shared == 0 ? paid - paid / 2 : paid / 2);
    shared += share;
    EXPECT_EQ(f, share - share * 3 / 100) << "a winner's share less 3% tax, row " << r;
  }

  int row = 0;
  while (result[184 + row] != ann.mask) ++row;
  const std::int64_t total = Signed(result, 188 + row, 192 + 8 * row);
  const std::int64_t final = Signed(result, 216 + row, 220 + 8 * row);
  const auto stored = store->Find("ann");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->wealth, 10000 + final);
  EXPECT_EQ(stored->wins, total > 0 ? 1 : 0);
  EXPECT_EQ(stored->losses, total < 0 ? 1 : 0);
  EXPECT_EQ(stored->logins, 1);
}

TEST_F(GameServerTest, ReconnectWithinTheGraceCatchesUpWithoutGapsOrRepeats) {
  TableConfig table = Quick();
  table.turnSeconds = 1;
  table.bidSeconds = 1;
  table.clockSlack = 0;
  Start(table);
  ScriptedPlayer ann(server->port(), "ann");
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.OfType(msg::SeatInfo).size() == 3; }, 5, {&ann}));
  ann.Ready();
  ASSERT_TRUE(Until([&] { return !ann.OfType(msg::RoundStart).empty(); }, 5, {&ann}));
  const std::uint16_t seen = Stamp(ann.link->received.back());
  ann.link->Close();
  // The table goes on: the server's clock acts for the silent seat.
  Until([] { return false; }, 2.5);

  // Wrong ticket and unknown account are turned away.
  for (const auto& [account, ticket] : std::vector<std::pair<std::string, std::string>>{
           {"ann", MakeTicket(kSecret, "ann", UnixNow() + 7200)}, {"zed", MakeTicket(kSecret, "zed", UnixNow() + 60)}}) {
    LoopbackClient other(server->port());
    other.Send(LoginPacket(msg::ReconnectRequest, account, ticket, seen));
    ASSERT_TRUE(Until([&] { return other.Poll() && !other.received.empty(); }, 5));
    ASSERT_EQ(other.received.size(), 1u);
    EXPECT_EQ(other.received[0].MessageType(), msg::ReconnectResult);
    EXPECT_EQ(other.received[0][15], 0);
  }

  ann.link = std::make_unique<LoopbackClient>(server->port());
  ann.handled = 0;
  ann.link->Send(LoginPacket(msg::ReconnectRequest, "ann", ann.ticket, seen));
  ASSERT_TRUE(Until([&] { return !ann.OfType(msg::RoundResult).empty(); }, 30, {&ann}));
  const auto& got = ann.link->received;
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0].MessageType(), msg::ReconnectResult);
  EXPECT_EQ(got[0][15], 1);
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(Stamp(got[i]), seen + i) << "packet " << i;
  EXPECT_EQ(store->Find("ann")->disconnects, 1);
}

TEST_F(GameServerTest, ANewerLoginOfTheSameAccountForcesTheOlderOut) {
  Start(Quick());
  ScriptedPlayer first(server->port(), "ann");
  first.Login();
  ASSERT_TRUE(Until([&] { return first.OfType(msg::SeatInfo).size() == 3; }, 5, {&first}));
  ScriptedPlayer second(server->port(), "ann");
  second.Login();
  ASSERT_TRUE(Until([&] { return !first.OfType(msg::ForcedExit).empty() && !second.OfType(msg::SeatInfo).empty(); },
                    5, {&first, &second}));
  EXPECT_EQ(second.OfType(msg::EnterResult).at(0)[15], kEnterAccepted);

  // The operator can send a player away with a notice of its own.
  EXPECT_EQ(server->Command("kick ann 请稍后再来"), "kicked ann");
  ASSERT_TRUE(Until([&] { return !second.OfType(msg::ForcedExit).empty(); }, 5, {&second}));
  EXPECT_EQ(ReadText(second.OfType(msg::ForcedExit)[0], 16, 200), "\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xC0\xB4");
  EXPECT_EQ(server->Command("kick nobody").rfind("kick: no such player", 0), 0u);
}

TEST_F(GameServerTest, GarbageFromOneClientDisturbsNoOne) {
  Start(Quick());
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255);

  // Bytes before any login: the first packet that is not a login ends the link.
  LoopbackClient noise(server->port());
  std::vector<std::uint8_t> junk(1000);
  for (auto& b : junk) b = static_cast<std::uint8_t>(byte(rng));
  junk[3] = msg::Play;
  noise.SendRaw(junk.data(), junk.size());
  EXPECT_TRUE(Until([&] { return !noise.Poll(); }, 5));

  // A logged-in player sending random packets of every kind the server reads.
  ScriptedPlayer vandal(server->port(), "vandal");
  vandal.Login();
  ASSERT_TRUE(Until([&] { return vandal.OfType(msg::SeatInfo).size() == 3; }, 5, {&vandal}));
  vandal.Ready();
  const std::uint8_t types[] = {msg::Bid, msg::Play, msg::Play, msg::SeatStatus, msg::ChatSend, msg::KeepAlive,
                                msg::EnterTable, msg::ReconnectRequest, 0, 255};
  for (int i = 0; i < 400; ++i) {
    Packet p;
    for (auto& b : p.bytes) b = static_cast<std::uint8_t>(byte(rng));
    p[3] = types[i % std::size(types)];
    if (p[3] == msg::SeatStatus) p[15] = 1;  // stays at the table
    vandal.link->Send(p);
    if (i % 50 == 0) server->RunOnce(0);
  }
  vandal.link->SendRaw(junk.data(), 100);  // and a torn packet at the end

  ScriptedPlayer ann(server->port(), "ann");
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.OfType(msg::SeatInfo).size() == 3; }, 5, {&ann, &vandal}));
  ann.Ready();
  EXPECT_TRUE(Until([&] { return !ann.OfType(msg::RoundResult).empty(); }, 30, {&ann, &vandal}));
}

TEST_F(GameServerTest, ServesTheWebPagesOnItsSecondPort) {
  Start();
  struct Case {
    std::string request;
    std::string status;
  };
  const Case cases[] = {
      {"GET /gameinfo/kvo/index.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.0 200 OK"},
      {"HEAD /ad/adkvo.php HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /ad/adkvo_86.php?x=1 HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /../../etc/passwd HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found"},
      {"POST /ad/adkvo.php HTTP/1.0\r\n\r\n", "HTTP/1.0 405 Method Not Allowed"},
      {"nonsense\r\n\r\n", "HTTP/1.0 400 Bad Request"},
  };
  for (const Case& c : cases) {
    LoopbackClient web(server->httpPort());
    web.SendRaw(c.request.data(), c.request.size());
    EXPECT_TRUE(Until([&] { return !web.Poll(); }, 5));
    EXPECT_EQ(web.raw.rfind(c.status, 0), 0u) << c.request << web.raw.substr(0, 80);
    if (c.request.find("gameinfo") != std::string::npos) EXPECT_NE(web.raw.find("<h1>游戏规则</h1>"), std::string::npos);
  }
}

}  // namespace
}  // namespace zandorel::server
