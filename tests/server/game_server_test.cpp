#include "server/game_server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <iostream>
#include <random>
#include <sstream>

#include "loopback_client.h"
#include "received.h"
#include "ledger_audit.h"
#include "scripted_player.h"
#include "server/ticket.h"

namespace zandorel::server {
namespace {

using testing::LoopbackClient;
using testing::ScriptedPlayer;

constexpr const char* kSecret = "loopback-test-secret-0123456789";

std::int64_t UnixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

using testing::DecodeAll;

Packet LoginPacket(const std::string& account, const std::string& ticket) {
  return wire::from_client::Encode(wire::from_client::EnterTable{account, ticket}).value();
}

Packet ReloginPacket(const std::string& account, const std::string& ticket, std::uint16_t stamp) {
  const std::array<std::uint8_t, 2> bytes = {static_cast<std::uint8_t>(stamp & 0xFF), static_cast<std::uint8_t>(stamp >> 8)};
  return wire::from_client::Encode(wire::from_client::ReconnectRequest{account, ticket, bytes}).value();
}

std::uint16_t Stamp(const Packet& p) { return static_cast<std::uint16_t>(p.Stamp()[0] | (p.Stamp()[1] << 8)); }

class GameServerTest : public ::testing::Test {
 protected:
  void Start(TableConfig table = {}, std::function<double()> clock = {}) {
    std::string error;
    store = AccountStore::Open(":memory:", error);
    ASSERT_TRUE(store) << error;
    ServerConfig config;
    config.secret = kSecret;
    config.seed = 42;
    config.table = table;
    config.clock = std::move(clock);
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
    client.Send(LoginPacket(c.account, c.ticket));
    ASSERT_TRUE(Until([&] { return client.Poll() && !client.received.empty(); }, 5)) << c.name;
    ASSERT_EQ(client.received.size(), 1u) << c.name;
    // The server leaves the closing to the client, which must read the answer first.
    Until([] { return false; }, 0.05);
    EXPECT_TRUE(client.Poll()) << c.name;
    const auto answer = DecodeAll<sent::EnterResult>(client.received);
    ASSERT_EQ(answer.size(), 1u) << c.name;
    EXPECT_EQ(answer[0].result, kEnterRefused) << c.name;
  }
  EXPECT_EQ(server->TableCount(), 0u);
}

TEST_F(GameServerTest, PlaysAWholeRoundAgainstBotsAndStoresTheResult) {
  TableConfig table = Quick();
  table.turnSeconds = 17;
  Start(table);
  ScriptedPlayer ann(server->port(), "ann", kSecret);
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann}));
  EXPECT_EQ(ann.link->received.at(0).MessageType(), msg::EnterResult);
  const sent::EnterResult enter = ann.Got<sent::EnterResult>().at(0);
  EXPECT_EQ(enter.result, kEnterAccepted);
  EXPECT_EQ(enter.turnSeconds, 17);
  EXPECT_EQ(enter.advertUrl, "http://127.0.0.1:" + std::to_string(server->httpPort()) + "/ad/adkvo.php");
  ann.Ready();
  ASSERT_TRUE(Until([&] { return !ann.Got<sent::RoundResult>().empty(); }, 30, {&ann}));

  // Every packet carries the next stamp of the player's stay.
  for (std::size_t i = 0; i < ann.link->received.size(); ++i) EXPECT_EQ(Stamp(ann.link->received[i]), i + 1);

  const sent::RoundResult result = ann.Got<sent::RoundResult>().at(0);
  ASSERT_EQ(result.currency, sent::RoundResult::kGoldCoins);
  ASSERT_EQ(result.roomStake, 100);

  // The figures follow from what the table saw: base score, bombs, who played, who went out.
  const bool wild = ann.Got<sent::RoundStart>().at(0).wildCount > 0;
  const auto bids = ann.Got<sent::BidUpdate>();
  const auto named = std::find_if(bids.begin(), bids.end(),
                                  [](const sent::BidUpdate& b) { return b.event == sent::BidEvent::Landlord; });
  ASSERT_NE(named, bids.end());
  const std::uint8_t landlord = named->seatMask;
  std::int64_t multiplier = 1;
  std::map<std::uint8_t, int> plays;
  std::uint8_t winner = 0;
  for (const sent::TurnUpdate& t : ann.Got<sent::TurnUpdate>()) {
    if (t.count == 0) continue;
    ++plays[t.actorMask];
    winner = t.actorMask;
    if (t.pattern == SoftBomb || (t.pattern >= HardBomb && !wild)) multiplier *= 2;
    if (t.pattern >= HardBomb && wild) multiplier *= 4;
  }
  const bool landlordWon = winner == landlord;
  const bool spring = landlordWon ? plays.size() == 1 : plays[landlord] == 1;
  EXPECT_EQ(result.landlordWonDoubled, landlordWon && spring);
  EXPECT_EQ(result.landlordBeatenDoubled, !landlordWon && spring);
  const std::int64_t stake = 100 * (named->bid / 10) * multiplier * (spring ? 2 : 1);
  std::int64_t paid = 0;
  for (const sent::ResultRow& row : result.rows) {
    const bool isLandlord = row.seatMask == landlord;
    EXPECT_EQ(row.total, (isLandlord == landlordWon ? 1 : -1) * (isLandlord ? 2 : 1) * stake);
    const std::int64_t wealthBefore = row.seatMask == ann.mask ? 10000 : 1'000'000;
    if (row.total < 0) {
      EXPECT_EQ(row.finalScore, -std::min(-row.total, wealthBefore)) << "a loser pays what it owes, at most its gold";
      paid -= row.finalScore;
    }
  }
  std::int64_t shared = 0;
  for (const sent::ResultRow& row : result.rows) {
    if (row.total < 0) continue;
    const std::int64_t share = landlordWon ? paid : (shared == 0 ? paid - paid / 2 : paid / 2);
    shared += share;
    EXPECT_EQ(row.finalScore, share - share * 3 / 100) << "a winner's share less 3% tax, seat " << int(row.seatMask);
  }

  const auto own = std::find_if(result.rows.begin(), result.rows.end(),
                                [&](const sent::ResultRow& row) { return row.seatMask == ann.mask; });
  ASSERT_NE(own, result.rows.end());
  const std::int64_t total = own->total;
  const std::int64_t final = own->finalScore;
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
  ScriptedPlayer ann(server->port(), "ann", kSecret);
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann}));
  ann.Ready();
  ASSERT_TRUE(Until([&] { return !ann.Got<sent::RoundStart>().empty(); }, 5, {&ann}));
  const std::uint16_t seen = Stamp(ann.link->received.back());
  ann.link->Close();
  // The table goes on: the server's clock acts for the silent seat.
  Until([] { return false; }, 2.5);

  // Wrong ticket and unknown account are turned away.
  for (const auto& [account, ticket] : std::vector<std::pair<std::string, std::string>>{
           {"ann", MakeTicket(kSecret, "ann", UnixNow() + 7200)}, {"zed", MakeTicket(kSecret, "zed", UnixNow() + 60)}}) {
    LoopbackClient other(server->port());
    other.Send(ReloginPacket(account, ticket, seen));
    ASSERT_TRUE(Until([&] { return other.Poll() && !other.received.empty(); }, 5));
    ASSERT_EQ(other.received.size(), 1u);
    EXPECT_EQ(DecodeAll<sent::ReconnectResult>(other.received), std::vector<sent::ReconnectResult>{{false}});
  }

  ann.link = std::make_unique<LoopbackClient>(server->port());
  ann.handled = 0;
  ann.link->Send(ReloginPacket("ann", ann.ticket, seen));
  ASSERT_TRUE(Until([&] { return !ann.Got<sent::RoundResult>().empty(); }, 30, {&ann}));
  const auto& got = ann.link->received;
  ASSERT_GE(got.size(), 2u);
  ASSERT_EQ(got[0].MessageType(), msg::ReconnectResult);
  EXPECT_TRUE(wire::Decode<sent::ReconnectResult>(got[0])->accepted);
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(Stamp(got[i]), seen + i) << "packet " << i;
  EXPECT_EQ(store->Find("ann")->disconnects, 1);
}

// A leave read together with what follows it: the link is released from its table in the middle of
// the read, and what follows is dropped with it.
TEST_F(GameServerTest, ALeaveBetweenRoundsReleasesTheLinkAndTheServerGoesOn) {
  Start(Quick());
  ScriptedPlayer ann(server->port(), "ann", kSecret);
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann}));
  std::vector<std::uint8_t> both;
  for (const Packet& p : {wire::from_client::Encode(wire::from_client::SeatStatus{ann.mask, false}),
                          wire::from_client::Encode(wire::from_client::KeepAlive{ann.mask})})
    both.insert(both.end(), p.bytes.begin(), p.bytes.end());
  ann.link->SendRaw(both.data(), both.size());
  EXPECT_TRUE(Until([&] { return server->TableCount() == 0; }, 5)) << "the table closes without players";
  ScriptedPlayer bob(server->port(), "bob", kSecret);
  bob.Login();
  ASSERT_TRUE(Until([&] { return !bob.Got<sent::EnterResult>().empty(); }, 5, {&bob}));
  EXPECT_EQ(bob.Got<sent::EnterResult>()[0].result, kEnterAccepted);
}

TEST_F(GameServerTest, TheOperatorDropsALinkAndTheSeatWaitsOnlyForTheGrace) {
  TableConfig table = Quick();
  table.graceSeconds = 1.5;
  table.bidSeconds = 60;  // nothing moves on its own while the test looks
  Start(table);
  ScriptedPlayer ann(server->port(), "ann", kSecret);
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann}));
  EXPECT_EQ(server->Command("ready ann"), "ready ann");
  ASSERT_TRUE(Until([&] { return !ann.Got<sent::RoundStart>().empty(); }, 5, {&ann}));
  ann.link->Poll();
  // The client names the deal as the last packet it saw; the auction's first steps came after it.
  const auto& got = ann.link->received;
  const auto deal = std::find_if(got.begin(), got.end(), [](const Packet& p) { return p.MessageType() == msg::RoundStart; });
  const std::uint16_t seen = Stamp(*deal);

  EXPECT_EQ(server->Command("drop ann"), "dropped ann");
  EXPECT_TRUE(Until([&] { return !ann.link->Poll() && ann.link->ClosedByServer(); }, 5)) << "the link is closed";
  EXPECT_EQ(server->Command("drop ann"), "drop: ann has no link");
  EXPECT_EQ(server->Command("drop nobody"), "drop: no such player: nobody");
  EXPECT_NE(server->Command("tables").find("ann(away)"), std::string::npos);
  // The seat report: ann's mask, the bidder to act, the multiplier, the hand dealt, nothing shown.
  std::string hand = std::to_string(ann.hand.size());
  for (CardCode card : ann.hand) hand += " " + std::to_string(card);
  const std::string report = server->Command("seat ann");
  EXPECT_EQ(report.rfind("seat ann: mask " + std::to_string(ann.mask) + "; turn ", 0), 0u) << report;
  EXPECT_NE(report.find("; multiplier 1; hand " + hand + "; shown 1 0; shown 2 0; shown 4 0"), std::string::npos) << report;
  EXPECT_EQ(server->Command("seat nobody"), "seat: no such player: nobody");

  // Back within the grace with the last stamp seen: accepted, nothing missed, nothing repeated.
  LoopbackClient back(server->port());
  back.Send(ReloginPacket("ann", ann.ticket, seen));
  ASSERT_TRUE(Until([&] { return back.Poll() && back.received.size() >= 2; }, 5));
  EXPECT_TRUE(wire::Decode<sent::ReconnectResult>(back.received[0])->accepted);
  for (std::size_t i = 1; i < back.received.size(); ++i) EXPECT_EQ(Stamp(back.received[i]), seen + i) << i;
  EXPECT_EQ(back.received[1].MessageType(), msg::BidUpdate);
  EXPECT_EQ(server->Command("tables").find("(away)"), std::string::npos);

  // Away for longer than the grace: the seat is given up and a re-login finds nothing to take up.
  back.Close();
  Until([] { return false; }, 2.0);
  LoopbackClient late(server->port());
  late.Send(ReloginPacket("ann", ann.ticket, seen));
  ASSERT_TRUE(Until([&] { return late.Poll() && !late.received.empty(); }, 5));
  EXPECT_EQ(DecodeAll<sent::ReconnectResult>(late.received), std::vector<sent::ReconnectResult>{{false}});
  EXPECT_EQ(server->TableCount(), 0u);
}

TEST_F(GameServerTest, ANewerLoginOfTheSameAccountForcesTheOlderOut) {
  Start(Quick());
  ScriptedPlayer first(server->port(), "ann", kSecret);
  first.Login();
  ASSERT_TRUE(Until([&] { return first.Got<sent::SeatInfo>().size() == 3; }, 5, {&first}));
  ScriptedPlayer second(server->port(), "ann", kSecret);
  second.Login();
  ASSERT_TRUE(Until([&] { return !first.Got<sent::ForcedExit>().empty() && !second.Got<sent::SeatInfo>().empty(); },
                    5, {&first, &second}));
  EXPECT_EQ(second.Got<sent::EnterResult>().at(0).result, kEnterAccepted);

  // The operator can send a player away with a notice of its own.
  EXPECT_EQ(server->Command("kick ann 请稍后再来"), "kicked ann");
  ASSERT_TRUE(Until([&] { return !second.Got<sent::ForcedExit>().empty(); }, 5, {&second}));
  EXPECT_EQ(second.Got<sent::ForcedExit>()[0].notice, "请稍后再来");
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
  ScriptedPlayer vandal(server->port(), "vandal", kSecret);
  vandal.Login();
  ASSERT_TRUE(Until([&] { return vandal.Got<sent::SeatInfo>().size() == 3; }, 5, {&vandal}));
  vandal.Ready();
  const std::uint8_t types[] = {msg::Bid, msg::Play, msg::Play, msg::SeatStatus, msg::ChatSend, msg::KeepAlive,
                                msg::EnterTable, msg::ReconnectRequest, 0, 255};
  for (int i = 0; i < 400; ++i) {
    Packet p;
    for (auto& b : p.bytes) b = static_cast<std::uint8_t>(byte(rng));
    p.SetMessageType(types[i % std::size(types)]);
    if (p.MessageType() == msg::SeatStatus) p[15] = 1;  // stays at the table
    vandal.link->Send(p);
    if (i % 50 == 0) server->RunOnce(0);
  }
  vandal.link->SendRaw(junk.data(), 100);  // and a torn packet at the end

  ScriptedPlayer ann(server->port(), "ann", kSecret);
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann, &vandal}));
  ann.Ready();
  EXPECT_TRUE(Until([&] { return !ann.Got<sent::RoundResult>().empty(); }, 30, {&ann, &vandal}));
}

// Takes what the server logs while it lives.
struct LogCapture {
  LogCapture() : old(std::cerr.rdbuf(text.rdbuf())) {}
  ~LogCapture() { std::cerr.rdbuf(old); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  std::ostringstream text;
  std::streambuf* old;
};

TEST_F(GameServerTest, BadInputClosesOnlyItsConnectionWithOneLogLineAndLeavesTheBalance) {
  struct Case {
    const char* name;
    std::function<Packet()> make;
    bool closes;  // malformed: the link ends; refused: it stays and nothing changes
  };
  auto play = [](std::uint8_t sub, std::uint8_t count, std::uint8_t wilds) {
    Packet p = Packet::OfType(msg::Play);
    p[15] = sub;
    p[16] = wilds;
    p[17] = count;
    return p;
  };
  const Case cases[] = {
      {"a type no client sends", [] { return Packet::OfType(99); }, true},
      {"a play with an unknown sub-code", [&] { return play(9, 1, 0); }, true},
      {"a play of more cards than a hand holds", [&] { return play(2, 200, 0); }, true},
      {"a play with more wild records than wild cards exist", [&] { return play(2, 1, 9); }, true},
      {"a seat status with an unknown sub-code", [] {
         Packet p = Packet::OfType(msg::SeatStatus);
         p[15] = 7;
         return p;
       }, true},
      {"a play of cards that are not in the hand", [&] {
         Packet p = play(2, 1, 0);
         p[18] = Single;
         p[20] = 200;
         return p;
       }, false},
      {"a bid out of turn", [] { return wire::from_client::Encode(wire::from_client::Bid{0, 3}); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LogCapture log;
    Start(Quick());
    // Two players at two tables of bots, both in a round.
    ScriptedPlayer ann(server->port(), "ann", kSecret);
    ann.Login();
    ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann}));
    ScriptedPlayer bob(server->port(), "bob", kSecret);
    bob.Login();
    ASSERT_TRUE(Until([&] { return bob.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann, &bob}));
    ASSERT_EQ(server->TableCount(), 2u);
    ann.Ready();
    bob.Ready();
    ASSERT_TRUE(Until([&] { return !ann.Got<sent::RoundStart>().empty() && !bob.Got<sent::RoundStart>().empty(); }, 10,
                      {&ann, &bob}));
    const std::int64_t annWealth = store->Find("ann")->wealth;
    const std::size_t linesBefore = log.Lines().size();

    ann.link->Send(k.make());
    Until([] { return false; }, 0.2, {&bob});
    EXPECT_EQ(!ann.link->Poll(), k.closes);
    EXPECT_EQ(store->Find("ann")->wealth, annWealth);
    const std::vector<std::string> lines = log.Lines();
    std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end());
    if (k.closes) {
      ASSERT_EQ(added.size(), 1u);
      EXPECT_NE(added[0].find("connection closed: ann sent a malformed packet of type"), std::string::npos) << added[0];
    } else {
      EXPECT_TRUE(added.empty());
    }
    // The other table plays its round to the end.
    EXPECT_TRUE(Until([&] { return !bob.Got<sent::RoundResult>().empty(); }, 30, {&bob}));
  }
}

// The disk holding the accounts fills up during play (here SQLite's page limit, on small pages, with
// no page beyond those the database has): the settlement that cannot be stored is void as a whole,
// its players are told so instead of seeing a result, no round starts anywhere from then on, the
// stored balances are those of the rounds that were stored, and the server goes on answering.
TEST_F(GameServerTest, AStoreOutOfRoomVoidsTheRoundStopsNewRoundsAndKeepsServing) {
  char dir[] = "/tmp/zandorel-full-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/accounts.sqlite";
  std::string error;
  {
    auto fresh = AccountStore::Open(path, error);
    ASSERT_TRUE(fresh) << error;
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA page_size = 512; VACUUM; PRAGMA journal_mode = WAL",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  store = AccountStore::Open(path, error, {.maxPages = 1});
  ASSERT_TRUE(store) << error;
  ServerConfig config;
  config.secret = kSecret;
  config.seed = 42;
  config.table = Quick();
  server = std::make_unique<GameServer>(config, *store);
  ASSERT_TRUE(server->Listen(error)) << error;
  LogCapture log;

  // carol sits at a table of bots and does not press the start button; ann plays round after round
  // at a second table until the store gives out.
  ScriptedPlayer carol(server->port(), "carol", kSecret);
  carol.Login();
  ASSERT_TRUE(Until([&] { return carol.Got<sent::SeatInfo>().size() == 3; }, 5, {&carol}));
  ScriptedPlayer ann(server->port(), "ann", kSecret);
  ann.readyAfterResult = true;
  ann.Login();
  ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann, &carol}));
  ann.Ready();
  ASSERT_TRUE(Until([&] { return !ann.Got<sent::ForcedExit>().empty(); }, 60, {&ann, &carol}));
  ASSERT_TRUE(Until([&] { return !carol.Got<sent::ForcedExit>().empty(); }, 5, {&ann, &carol}));
  EXPECT_TRUE(server->StoreFailed());
  EXPECT_EQ(ann.Got<sent::ForcedExit>().at(0).notice, "服务器无法记录本局结果，本局不计输赢，请稍后再来！");
  EXPECT_EQ(carol.Got<sent::ForcedExit>().at(0).notice, "服务器暂时无法记录成绩，暂停开局，请稍后再来！");
  // The void round's last play reached ann, its result did not.
  EXPECT_EQ(ann.link->received.back().MessageType(), msg::ForcedExit);
  EXPECT_EQ(ann.link->received.at(ann.link->received.size() - 2).MessageType(), msg::TurnUpdate);
  const auto results = ann.Got<sent::RoundResult>();
  EXPECT_GE(results.size(), 1u) << "the store took some rounds before it gave out";
  ASSERT_TRUE(Until([&] { return server->TableCount() == 0; }, 5, {&ann, &carol}));

  // A newcomer is turned away with the start failure; the server still answers.
  ScriptedPlayer dave(server->port(), "dave", kSecret);
  dave.Login();
  ASSERT_TRUE(Until([&] { return !dave.Got<sent::EnterResult>().empty(); }, 5, {&dave}));
  EXPECT_EQ(dave.Got<sent::EnterResult>().at(0).result, kEnterFailed);
  EXPECT_EQ(server->TableCount(), 0u);

  std::vector<std::string> storeLines;
  for (const std::string& line : log.Lines())
    if (line.find("account store") != std::string::npos) storeLines.push_back(line);
  ASSERT_EQ(storeLines.size(), 2u) << ::testing::PrintToString(storeLines);
  EXPECT_NE(storeLines[0].find("account store: cannot write (database or disk is full): the round at table 2 is void;"
                               " no new rounds from now on"),
            std::string::npos)
      << storeLines[0];
  EXPECT_NE(storeLines[1].find("login cannot start a table: dave (no new rounds: the account store cannot write)"),
            std::string::npos)
      << storeLines[1];

  // What is stored is exactly the rounds whose results ann saw.
  store.reset();
  const auto audit = testing::AuditLedger(path, config.startGold);
  EXPECT_TRUE(audit.faults.empty()) << ::testing::PrintToString(audit.faults);
  EXPECT_EQ(audit.rounds, static_cast<int>(results.size()));
  std::int64_t seen = config.startGold;
  for (const sent::RoundResult& r : results)
    for (const auto& row : r.rows)
      if (row.seatMask == ann.mask) seen += row.finalScore;
  EXPECT_EQ(audit.wealth.at("ann"), seen);
  EXPECT_EQ(audit.wealth.at("carol"), config.startGold);
  EXPECT_EQ(audit.wealth.count("dave"), 0u);
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
  ::rmdir(dir);
}

// Found by fuzzing: a leave releases the link and empties what had been read from it, and the
// packets behind it in the same read were then taken from beyond the emptied buffer.
TEST_F(GameServerTest, PacketsBehindALeaveInOneReadAreNotRead) {
  struct Case {
    const char* name;
    std::uint8_t behind;  // type of the packets that follow the leave
  };
  const Case cases[] = {{"keep-alives", msg::KeepAlive}, {"readies", msg::SeatStatus}, {"an unknown type", 99}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Start(Quick());
    ScriptedPlayer ann(server->port(), "ann", kSecret);
    ann.Login();
    ASSERT_TRUE(Until([&] { return ann.Got<sent::SeatInfo>().size() == 3; }, 5, {&ann}));
    std::vector<std::uint8_t> burst;
    auto append = [&](const Packet& p) { burst.insert(burst.end(), p.bytes.begin(), p.bytes.end()); };
    append(wire::from_client::Encode(wire::from_client::SeatStatus{ann.mask, false}));
    Packet behind = Packet::OfType(k.behind);
    behind[15] = 1;
    for (int i = 0; i < 3; ++i) append(behind);
    ann.link->SendRaw(burst.data(), burst.size());
    // The leave is taken, nothing behind it (a ready would keep the table): the table closes.
    EXPECT_TRUE(Until([&] { return server->TableCount() == 0; }, 5));
    ScriptedPlayer bob(server->port(), "bob", kSecret);
    bob.Login();
    EXPECT_TRUE(Until([&] { return bob.Got<sent::SeatInfo>().size() == 3; }, 5, {&bob}));
  }
}

TEST_F(GameServerTest, APacketBeforeTheLoginClosesTheLinkWithOneLogLine) {
  LogCapture log;
  Start(Quick());
  LoopbackClient early(server->port());
  early.Send(wire::from_client::Encode(wire::from_client::Bid{1, 3}));
  EXPECT_TRUE(Until([&] { return !early.Poll(); }, 5));
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("connection closed: (no login) sent a packet of type 3 before the login"), std::string::npos);
}

// Links that never log in, some silent and some sending a byte a second, cost a playing table
// nothing: on a virtual clock, every move of its player is answered in the very turn of the loop
// that reads it. They are closed at the login deadline, counted from their connection whatever they
// sent; the player plays on.
TEST_F(GameServerTest, QuietLinksNeitherDelayAPlayingTableNorOutliveTheLoginDeadline) {
  double now = 1000;
  Start(Quick(), [&] { return now; });
  std::vector<std::unique_ptr<LoopbackClient>> quiet;  // the first half silent, the second dripping
  for (int i = 0; i < 200; ++i) quiet.push_back(std::make_unique<LoopbackClient>(server->port()));
  for (int i = 0; i < 10; ++i) server->RunOnce(0);
  ScriptedPlayer ann(server->port(), "ann", kSecret);
  ann.Login();
  bool readied = false;
  int answered = 0;
  double dripped = now;
  while (now < 1000 + 14.5) {
    now += 0.05;
    if (now - dripped >= 1) {
      dripped = now;
      for (std::size_t i = quiet.size() / 2; i < quiet.size(); ++i) quiet[i]->SendRaw("\x01", 1);
    }
    server->RunOnce(0);
    const int moves = ann.moves;
    ann.React();
    if (!readied && ann.Got<sent::SeatInfo>().size() == 3) {
      ann.Ready();
      readied = true;
    }
    // The last play of a round names a next seat too; a move on it after the result is not a move.
    if (ann.moves == moves || !ann.Got<sent::RoundResult>().empty()) continue;
    const std::size_t seen = ann.link->received.size();
    server->RunOnce(0);  // one turn, no time passing
    ann.link->Poll();
    bool echoed = false;
    for (std::size_t i = seen; i < ann.link->received.size(); ++i) {
      const Packet& p = ann.link->received[i];
      if (const auto bid = wire::Decode<sent::BidUpdate>(p))
        echoed = echoed || (bid->event == sent::BidEvent::SeatBid && bid->seatMask == ann.mask);
      if (const auto turn = wire::Decode<sent::TurnUpdate>(p)) echoed = echoed || turn->actorMask == ann.mask;
    }
    EXPECT_TRUE(echoed) << "move " << ann.moves << " at " << now - 1000 << " s";
    answered += echoed;
  }
  EXPECT_FALSE(ann.Got<sent::RoundResult>().empty());
  EXPECT_GE(answered, 5);
  for (const auto& link : quiet) EXPECT_TRUE(link->Poll()) << "closed before the deadline";
  now = 1000 + 15.01;
  server->RunOnce(0);
  for (const auto& link : quiet) EXPECT_FALSE(link->Poll()) << "open after the deadline";
  EXPECT_TRUE(ann.link->Poll());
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
      {"GET /ad/coin.png HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /../../etc/passwd HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found"},
      {"POST /ad/adkvo.php HTTP/1.0\r\n\r\n", "HTTP/1.0 405 Method Not Allowed"},
      {"nonsense\r\n\r\n", "HTTP/1.0 400 Bad Request"},
  };
  for (const Case& c : cases) {
    LoopbackClient web(server->httpPort());
    web.SendRaw(c.request.data(), c.request.size());
    EXPECT_TRUE(Until([&] { return !web.Poll(); }, 5));
    EXPECT_EQ(web.raw.rfind(c.status, 0), 0u) << c.request << web.raw.substr(0, 80);
    if (c.request.find("gameinfo") != std::string::npos) {
      EXPECT_NE(web.raw.find("<h1>游戏规则</h1>"), std::string::npos);
    }
    if (c.request.rfind("GET /ad/adkvo", 0) == 0) {
      EXPECT_NE(web.raw.find("<img src=\"coin.png\""), std::string::npos);
    }
    if (c.request.find("coin.png") != std::string::npos) {
      EXPECT_NE(web.raw.find("Content-Type: image/png"), std::string::npos);
      EXPECT_NE(web.raw.find("\r\n\r\n\x89PNG\r\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zandorel::server
