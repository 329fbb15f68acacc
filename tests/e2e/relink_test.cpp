// The proxy route and the reconnect against the real server, a real SOCKS5 proxy and real faults:
// a relay killed and started again, the server closing the player's link, the server restarted.
// They follow the link (logged in again, the re-login's stamp, the replay dispatched) and then the
// round: after a re-login the client's table must be what the server's seat report says it is.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "rules/card_code.h"
#include "table_client.h"
#include "tool_process.h"

namespace zandorel::e2e {
namespace {

constexpr std::int32_t kRestore = 0xF120;
constexpr const char* kAccount = "alice";

#define REQUIRE_TOOL(path)                                                                                  \
  if (!Installed(path))                                                                                     \
  GTEST_SKIP() << path << " is not installed and scripts/install-deps could not install it; this test needs it"

std::string ProxyLaunch(int proxyPort, const std::string& user = "", const std::string& password = "",
                        const std::string& serverHost = "127.0.0.1", int serverPort = 6000,
                        const std::string& ticket = "tk-1") {
  return std::string(kAccount) + "$" + ticket + "$" + serverHost + "$" + std::to_string(serverPort) + "$东区一号桌$5$127.0.0.1$" +
         std::to_string(proxyPort) + "$" + user + "$" + password + "$";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool StateShows(ClientProcess& client, const std::string& part, std::chrono::milliseconds limit = 10s) {
  return Eventually([&] { return Has(client.Command("state"), part); }, limit);
}

// The session stamp as one number, low byte first as on the wire.
int StampOf(ClientProcess& client) {
  std::smatch m;
  const std::string state = client.Command("state");
  static const std::regex stamp("\"SessionStamp\":\\[(\\d+),(\\d+)\\]");
  if (!std::regex_search(state, m, stamp)) return -1;
  return std::stoi(m[1]) + 256 * std::stoi(m[2]);
}

int CountOf(const std::vector<std::uint32_t>& posts, std::uint32_t message, std::size_t from = 0) {
  int n = 0;
  for (std::size_t i = from; i < posts.size(); ++i) n += posts[i] == message;
  return n;
}

// Open sockets of a process (its links, the window and automation sockets).
int SocketsOf(pid_t pid) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return -1;
  int n = 0;
  while (dirent* e = readdir(dir)) {
    char target[64] = {};
    if (readlink((folder + "/" + e->d_name).c_str(), target, sizeof target - 1) > 0) n += Has(target, "socket:");
  }
  closedir(dir);
  return n;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Server options that keep a round going for a long while yet show a move within seconds: bots
// move at once, the absent or silent player's clock acts every six seconds.
const std::vector<std::string> kRoundOptions = {"--bot-delay", "0.2", "--turn-seconds", "1", "--bid-seconds", "1"};

// Logs in at a table that the bots fill, presses the own start button and waits for the deal.
void PlayUntilDealt(TableClient& client) {
  ASSERT_TRUE(client.SitDownReady()) << client.State();
  ASSERT_TRUE(client.Dealt()) << client.State();
}

// A seat as the server's operator report gives it (`seat ACCOUNT`).
struct SeatView {
  long long mask = -1, turn = -1, multiplier = -1;
  std::vector<CardCode> hand;
  std::map<long long, std::vector<CardCode>> shown;  // seat mask → its cards on the table
  bool operator==(const SeatView&) const = default;
};

std::optional<SeatView> AskSeat(ServerProcess& server, const std::string& account) {
  const std::string line = server.Ask("seat " + account, "seat " + account + ": ");
  const std::size_t colon = line.find(": ");
  if (colon == std::string::npos) return std::nullopt;
  SeatView v;
  std::istringstream parts(line.substr(colon + 2));
  for (std::string part; std::getline(parts, part, ';');) {
    std::istringstream in(part);
    std::string key;
    in >> key;
    if (key == "mask") in >> v.mask;
    if (key == "turn") in >> v.turn;
    if (key == "multiplier") in >> v.multiplier;
    if (key != "hand" && key != "shown") continue;
    long long owner = 0;
    std::size_t n = 0;
    if (key == "shown") in >> owner;
    in >> n;
    std::vector<CardCode> cards(n);
    for (CardCode& card : cards) in >> card;
    if (!in) return std::nullopt;
    (key == "hand" ? v.hand : v.shown[owner]) = cards;
  }
  if (v.mask < 0 || v.turn < 0 || v.multiplier < 0) return std::nullopt;
  return v;
}

// Every number of a JSON value, in order (arrays of arrays flattened; true and false as 1 and 0).
std::vector<double> Numbers(const std::string& json) {
  std::vector<double> out;
  for (std::size_t at = 0; at < json.size();) {
    if (json.compare(at, 4, "true") == 0) out.push_back(1), at += 4;
    else if (json.compare(at, 5, "false") == 0) out.push_back(0), at += 5;
    else if (std::isdigit(static_cast<unsigned char>(json[at])) || json[at] == '-') {
      std::size_t used = 0;
      out.push_back(std::stod(json.substr(at), &used));
      at += used;
    } else {
      ++at;
    }
  }
  return out;
}

double Real(const std::string& json, const std::string& key) {
  const std::string v = Field(json, key);
  return v.empty() || v == "null" ? -1 : std::stod(v);
}

std::string Seen(std::vector<double> pictures) {
  std::sort(pictures.begin(), pictures.end());
  std::string out;
  for (double p : pictures) out += " " + std::to_string(int(p));
  return "[" + out + " ]";
}

// Where the client puts `seat`'s cards on the table, and whether it shows the server's view of the
// round: the own hand card for card in its row, each seat's cards of the trick under way (the own
// ones go to the record while the own turn is open), the multiplier, and the turn with its clock.
// Empty when everything agrees, else what does not.
std::string Disagreement(TableClient& c, const SeatView& server) {
  const std::string s = c.State();
  const std::vector<double> pictures = Numbers(Field(s, "CardPictureIds"));
  const auto pictureOf = [&](CardCode card) {
    const int face = CardFace(card);
    return face >= 0 && std::size_t(face) < pictures.size() ? pictures[std::size_t(face)] : -1.0;
  };
  const auto relative = [&](long long mask) {
    for (int r = 0; r < 3; ++r)
      if (Number(s, "SeatMask", r) == mask) return r;
    return -1;
  };
  if (relative(server.mask) != 0) return "the own seat is not mask " + std::to_string(server.mask);

  // The own hand: the server's cards, each shown by its own image in the hand row.
  const std::vector<double> slots = Numbers(Field(s, "HandSlots", 0));
  const long long count = Number(s, "CardCount", 0);
  if (count != static_cast<long long>(server.hand.size()))
    return "the hand holds " + std::to_string(count) + " cards, the server's " + std::to_string(server.hand.size());
  std::vector<CardCode> hand;
  const double base = Real(s, "HandBaseTop");
  for (long long i = 0; i < count; ++i) {
    const auto card = CardCode(slots[std::size_t(2 * i)]);
    const int k = int(slots[std::size_t(2 * i + 1)]);
    hand.push_back(card);
    const std::string g = c.Get("MainForm.cardImage0 " + std::to_string(k));
    if (Field(g, "visible") != "true" || Real(g, "picture") != pictureOf(card) ||
        std::abs(Real(g, "top") - base) > Real(g, "height") / 5 + 1)
      return "hand card " + std::to_string(card) + " is not shown in the hand: " + g;
  }
  std::vector<CardCode> expected = server.hand;
  std::sort(hand.begin(), hand.end());
  std::sort(expected.begin(), expected.end());
  if (hand != expected) return "the hand holds other cards than the server's";

  // The trick on the table.
  const std::vector<double> trick = Numbers(Field(s, "TrickImages"));  // 21 rows of 3
  const bool ownTurn = server.turn == server.mask;
  for (int r = 0; r < 3; ++r) {
    std::vector<double> want, shown;
    const auto cards = server.shown.find(Number(s, "SeatMask", r));
    if ((r != 0 || !ownTurn) && cards != server.shown.end())
      for (CardCode card : cards->second) want.push_back(pictureOf(card));
    const int n = std::clamp(int(trick[std::size_t(20 * 3 + r)]), 0, 20);
    for (int row = 0; row < n; ++row) {
      const std::string g = c.Get("MainForm.cardImage" + std::to_string(r) + " " +
                                  std::to_string(int(trick[std::size_t(row * 3 + r)])));
      if (Field(g, "visible") == "true") shown.push_back(Real(g, "picture"));
    }
    if (Seen(want) != Seen(shown))
      return "seat " + std::to_string(r) + " shows" + Seen(shown) + " on the table, the server" + Seen(want);
  }

  if (Number(s, "Multiplier") != server.multiplier || Field(c.Get("MainForm.lblBeishu"), "caption") != "\"" + std::to_string(server.multiplier) + "\"")
    return "multiplier " + Field(s, "Multiplier") + ", the server's " + std::to_string(server.multiplier);

  // Whose turn: the own one opens the play controls; the clock stands by the seat to act and runs.
  const int t = relative(server.turn);
  if (t < 0) return "the seat to act is not at this table";
  bool controls = true;
  for (int k = 0; k < 3; ++k) controls = controls && c.Visible("MainForm.Operation " + std::to_string(k));
  const bool open = c.Flag("TurnOpen") == 1 && c.Flag("MayPlay") == 1 && c.Flag("OwnPlayTurn") == 1;
  if ((t == 0) != open || (t == 0) != controls) return "the own turn is " + std::string(open ? "open" : "closed") + " at seat " + std::to_string(t) + "'s turn";
  const std::vector<double> armed = Numbers(Field(s, "TaskArmed"));
  const std::string clock = c.Get("MainForm.Time_Img");
  const double sx = Real(s, "ScaleX"), sy = Real(s, "ScaleY");
  const double left[] = {800 * sx, 0, Real(c.Get("MainForm.Wugo"), "left")};
  const double top[] = {550 * sy, 235 * sy, 235 * sy};
  if (armed.size() < 7 || armed[6] != 1 || Field(clock, "visible") != "true" || !c.Visible("MainForm.Number 0") ||
      std::abs(Real(clock, "left") - left[t]) > 0.5 || std::abs(Real(clock, "top") - top[t]) > 0.5)
    return "the clock is not seat " + std::to_string(t) + "'s: " + clock;
  return "";
}

// The client's table agrees with the server at a moment when the server's view stood still.
void ExpectAgreement(TableClient& c, ServerProcess& server, const std::string& account, SeatView* agreed = nullptr) {
  std::string why = "no report from the server";
  const bool agree = Eventually(
      [&] {
        const auto before = AskSeat(server, account);
        if (!before) return false;
        why = Disagreement(c, *before);
        const auto after = AskSeat(server, account);
        if (!why.empty() || !after || !(*after == *before)) return false;
        if (agreed) *agreed = *before;
        return true;
      },
      15s);
  EXPECT_TRUE(agree) << why;
}

// The turn clock counts down where it stands.
bool ClockCounts(TableClient& c) {
  return Eventually(
      [&] {
        const std::string clock = c.Get("MainForm.Time_Img");
        const std::string first = Field(c.Get("MainForm.Number 0"), "caption");
        return Eventually(
            [&] {
              const std::string now = Field(c.Get("MainForm.Number 0"), "caption");
              return now.size() > 2 && first.size() > 2 && std::stoi(now.substr(1)) < std::stoi(first.substr(1)) &&
                     c.Get("MainForm.Time_Img") == clock;
            },
            1500ms);
      },
      10s);
}

TEST(ProxyRoute, LogsInThroughARealProxyWithAndWithoutAPasswordAndAgainAfterTheLobbysRejoin) {
  REQUIRE_TOOL(kMicrosocks);
  struct Case {
    const char* name;
    std::string user, password;
  };
  const Case cases[] = {{"no authentication", "", ""}, {"user name and password", "bob", "Pr0xy-Pa55"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    ServerProcess server(dir.path(), {"--bot-delay", "0.2"});
    ASSERT_GT(server.port(), 0);
    const int proxyPort = FreePort();
    ToolProcess proxy(MicrosocksArgs(proxyPort, k.user, k.password), proxyPort, dir.path() + "/proxy.log");
    ASSERT_TRUE(proxy.listening());
    LobbyEndpoint lobby(dir.path());
    ClientProcess client(dir.path(),
                         {ProxyLaunch(proxyPort, k.user, k.password, "127.0.0.1", server.port(), TicketFor(kAccount, 600))});
    EXPECT_TRUE(StateShows(client, "\"LoggedIn\":true"));
    EXPECT_TRUE(Has(client.Command("get MainForm.Sysmsg 0"), "连接服务器成功！"));
    EXPECT_TRUE(Has(server.Log(), "login: alice"));
    EXPECT_EQ(CountOf(lobby.Posts(), 771), 2) << "the route open, then the login accepted";
    EXPECT_EQ(client.Command("dialogs"), "[]");
    if (!k.password.empty()) {
      EXPECT_TRUE(Has(client.Command("state"), "\"ProxyPasswordLength\":10"));
    }
    // The lobby stands the player up between rounds and sends it back: the proxy route again, and
    // the ordinary login.
    ASSERT_TRUE(MessageWindow(dir.path(), "Zandorel", 771));
    ASSERT_TRUE(Eventually([&] { return CountOf(lobby.Posts(), 1024) == 1; })) << server.Log();
    EXPECT_TRUE(StateShows(client, "\"OccupiedSeats\":0")) << "the table was left";
    ASSERT_TRUE(MessageWindow(dir.path(), "Zandorel", 22));
    EXPECT_TRUE(Eventually([&] { return CountOf(lobby.Posts(), 771) == 4; })) << "route open and login accepted again";
    EXPECT_TRUE(Eventually([&] { return Number(client.Command("state"), "OccupiedSeats") >= 1; })) << "seated again";
    const std::string log = server.Log();
    std::size_t logins = 0;
    for (std::size_t at = log.find("login: alice"); at != std::string::npos; at = log.find("login: alice", at + 1)) ++logins;
    EXPECT_EQ(logins, 2u) << log;
    EXPECT_EQ(client.Command("dialogs"), "[]");
    if (!k.password.empty()) {
      EXPECT_FALSE(Has(client.Command("state"), k.password));
      EXPECT_FALSE(Has(FileText(dir.path() + "/client.out"), k.password));
    }
  }
}

TEST(ProxyRoute, EachFailureShowsItsMessageAndTheTableWaitsToBeLeft) {
  REQUIRE_TOOL(kMicrosocks);
  TempDir dir;
  const int proxyPort = FreePort();
  ToolProcess proxy(MicrosocksArgs(proxyPort, "bob", "right"), proxyPort, dir.path() + "/proxy.log");
  ASSERT_TRUE(proxy.listening());
  struct Case {
    const char* name;
    int proxyPort;
    std::string user, password;
    const char* message;
  };
  // Port 1 on loopback: nothing listens there, so the proxy is refused the route.
  const Case cases[] = {
      {"wrong password", proxyPort, "bob", "wrong", "代理服务器用户验证失败！"},
      {"the server is not reachable from the proxy", proxyPort, "bob", "right", "通过代理连接主站失败！"},
      {"no proxy listening", FreePort(), "bob", "right", "请求代理失败！"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir own;
    LobbyEndpoint lobby(own.path());
    ClientProcess client(own.path(), {ProxyLaunch(k.proxyPort, k.user, k.password, "127.0.0.1", 1)});
    EXPECT_TRUE(Eventually([&] { return Has(client.Command("dialogs"), k.message); }));
    EXPECT_FALSE(client.WaitExit(1s)) << "the table stays until the player leaves it";
    const std::string state = client.Command("state");
    EXPECT_TRUE(Has(state, "\"LoggedIn\":false"));
    EXPECT_TRUE(Has(client.Command("get MainForm.Sysmsg 0"), "正在连接服务器..."));
    EXPECT_TRUE(Has(client.Command("get MainForm.TimerBong"), "\"enabled\":false"));
    EXPECT_EQ(CountOf(lobby.Posts(), 771), 0);
  }
}

TEST(ProxyRoute, TheConnectRequestNamesTheDottedAddressAndAHostNameAsZeros) {
  struct Case {
    const char* host;
    std::vector<std::uint8_t> address;
  };
  const Case cases[] = {{"127.0.0.1", {127, 0, 0, 1}}, {"localhost", {0, 0, 0, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.host);
    TempDir dir;
    LobbyEndpoint lobby(dir.path());
    ScriptedServer proxy;
    ClientProcess client(dir.path(), {ProxyLaunch(proxy.port(), "", "", k.host, 6000)});
    ASSERT_TRUE(proxy.Accept());
    EXPECT_EQ(proxy.ReceiveBytes(4), (std::vector<std::uint8_t>{5, 2, 0, 2}));
    proxy.SendBytes({5, 0});
    std::vector<std::uint8_t> expected = {5, 1, 0, 1};
    expected.insert(expected.end(), k.address.begin(), k.address.end());
    expected.insert(expected.end(), {23, 112});
    EXPECT_EQ(proxy.ReceiveBytes(10), expected);
    proxy.SendBytes({5, 4, 0, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(Eventually([&] { return Has(client.Command("dialogs"), "通过代理连接主站失败！"); }));
    EXPECT_TRUE(proxy.PeerClosed()) << "the client closes its side";
  }
}

enum class Fault { RelayKilledAndRestarted, ServerDropsTheLink };

// What the two other players do while alice is away, in turn order after her.
enum class Away {
  BothMove,           // both play: alice's own turn is open when she is back
  OneMoves,           // the next plays: the third seat's turn when she is back
  BothPassThenClock,  // both pass, alice leads, and the server's clock plays for her before she is back
};

struct RecoveryCase {
  const char* name;
  Fault fault;
  bool throughProxy;
  Away away;
};

void PrintTo(const RecoveryCase& k, std::ostream* out) { *out << k.name; }

class Recovery : public ::testing::TestWithParam<RecoveryCase> {};

// One move of the open turn from the client's own controls: a pass when `pass` and the seat may,
// else a play (or the hint's pass).
void MoveFromTheControls(TableClient& c, bool pass) {
  if (pass && c.Flag("LastPattern") != 0)
    c.Click("MainForm.Operation 2");
  else
    PlayOpenTurn(c);
}

// Plays four natural cards of one rank, a hard bomb, when the own hand holds them; false when not.
bool PlayBombIfAny(TableClient& c) {
  const std::string s = c.State();
  const std::vector<double> slots = Numbers(Field(s, "HandSlots", 0));
  std::map<int, std::vector<int>> images;  // rank → the images of its natural cards
  for (long long i = 0; i < Number(s, "CardCount", 0); ++i) {
    const auto card = CardCode(slots[std::size_t(2 * i)]);
    if (!IsWild(card)) images[RankOf(card)].push_back(int(slots[std::size_t(2 * i + 1)]));
  }
  for (const auto& [rank, four] : images) {
    if (four.size() != 4) continue;
    c.Click("MainForm.Operation 5");
    for (int k : four) c.Command("mousedown MainForm.cardImage0 " + std::to_string(k) + " left");
    c.Click("MainForm.Operation 0");
    if (c.Visible("frmSelect.lbSelect 0")) c.Click("frmSelect.lbSelect 0");
    return true;
  }
  return false;
}

// alice, with a link that can fail, at a table with bob and carol, real clients all three: a drop
// in the middle of a round, the other two moving on meanwhile, and alice's table afterwards as the
// server has the round (its hand, the trick, the multiplier, the turn and its clock), after which
// the round goes on from her own controls.
TEST_P(Recovery, ADropDuringARoundIsRecoveredAndTheGameGoesOn) {
  const RecoveryCase k = GetParam();
  if (k.fault == Fault::RelayKilledAndRestarted) REQUIRE_TOOL(kSocat);
  if (k.throughProxy) REQUIRE_TOOL(kMicrosocks);
  TempDir dir;
  // The server's clock acts for an absent player five seconds after the turn time: three seconds
  // when it is to act within the test, twenty (nothing moves but what the test moves) otherwise.
  const bool clockActs = k.away == Away::BothPassThenClock;
  ServerProcess server(dir.path(), {"--seed", "29", "--bot-delay", "120", "--turn-seconds", clockActs ? "3" : "20"});
  ASSERT_GT(server.port(), 0);
  std::unique_ptr<ToolProcess> relay, proxy;
  int alicePort = server.port();
  if (k.fault == Fault::RelayKilledAndRestarted) {
    alicePort = FreePort();
    relay = std::make_unique<ToolProcess>(RelayArgs(alicePort, server.port()), alicePort, dir.path() + "/relay.log");
    ASSERT_TRUE(relay->listening());
  }
  const int proxyPort = FreePort();
  if (k.throughProxy) {
    proxy = std::make_unique<ToolProcess>(MicrosocksArgs(proxyPort), proxyPort, dir.path() + "/proxy.log");
    ASSERT_TRUE(proxy->listening());
  }
  const std::string ticket = TicketFor(kAccount, 600);
  TableClient alice(k.throughProxy ? ProxyLaunch(proxyPort, "", "", "127.0.0.1", alicePort, ticket)
                                   : LaunchLine(alicePort, kAccount, ticket));
  ASSERT_TRUE(Eventually([&] { return alice.Flag("LoggedIn") == 1; })) << alice.State();
  TableClient bob(server.port(), "bob"), carol(server.port(), "carol");
  std::vector<TableClient*> all = {&alice, &bob, &carol};
  for (TableClient* c : all) ASSERT_TRUE(c->SitDownReady()) << c->State();
  for (TableClient* c : all) ASSERT_TRUE(c->Dealt()) << c->State();
  // Turns go from seat index i to (i + 2) mod 3: masks 1, 4, 2, 1, ...
  const long long own = alice.Flag("SeatMask");
  const long long nextMask = own == 1 ? 4 : own >> 1;
  TableClient& next = bob.Flag("SeatMask") == nextMask ? bob : carol;
  TableClient& third = &next == &bob ? carol : bob;

  // The first seat asked bids 30; then turns are played until alice has put cards down and the next
  // seat is to answer them.
  ASSERT_TRUE(Eventually(
      [&] {
        for (TableClient* c : all)
          if (c->Visible("MainForm.btnJiaofen 2")) c->Click("MainForm.btnJiaofen 2");
        return alice.Flag("LandlordKnown") == 1 && next.Flag("LandlordKnown") == 1 && third.Flag("LandlordKnown") == 1;
      },
      20s));
  // The seed fixes the course of the round only while each move follows from the table alone: so
  // whether alice put cards down is known before anyone moves again (her hand shrinks at once, a
  // pass shows at the server), however slow the machine, and once she has, no one else moves.
  bool alicePlayed = false;
  ASSERT_TRUE(Eventually(
      [&] {
        if (alicePlayed) return TurnIsOpen(next);
        for (TableClient* c : all) {
          if (!TurnIsOpen(*c)) continue;
          if (c != &alice) {
            PlayOpenTurn(*c);
            continue;
          }
          const long long before = alice.Flag("CardCount");
          PlayOpenTurn(alice);
          Eventually(
              [&] {
                if (alice.Flag("CardCount") < before) return alicePlayed = true;
                const auto v = AskSeat(server, kAccount);
                return v && v->turn != own;
              },
              10s);
          return alicePlayed && TurnIsOpen(next);
        }
        return false;
      },
      30s))
      << server.Log();
  const auto atDrop = AskSeat(server, kAccount);
  ASSERT_TRUE(atDrop);
  const std::size_t postsBefore = alice.lobby().Posts().size();

  if (k.fault == Fault::RelayKilledAndRestarted)
    relay->Kill();
  else
    server.Command(std::string("drop ") + kAccount);
  ASSERT_TRUE(StateShows(alice.process(), "\"LoggedIn\":false"));
  const auto dropNoticed = std::chrono::steady_clock::now();
  const int stampAtDrop = StampOf(alice.process());
  EXPECT_TRUE(Has(alice.Command("form frmReconnect"), "\"loaded\":true,\"visible\":false"));

  // Meanwhile the others play on from their own controls.
  const auto turnIs = [&](long long mask) {
    const auto v = AskSeat(server, kAccount);
    return v && v->turn == mask;
  };
  // The next seat bombs when it can: the multiplier changes while alice is away. (Its own clock may
  // have passed for it first when the turns are short.)
  bool bombed = false;
  ASSERT_TRUE(Eventually([&] { return TurnIsOpen(next) || (clockActs && !turnIs(nextMask)); })) << server.Log();
  if (TurnIsOpen(next)) {
    bombed = !clockActs && PlayBombIfAny(next);
    if (!bombed) MoveFromTheControls(next, clockActs);
  }
  if (k.away != Away::OneMoves) {
    ASSERT_TRUE(Eventually([&] {
      if (TurnIsOpen(third)) MoveFromTheControls(third, clockActs);
      return turnIs(own);
    })) << server.Log();
  }
  if (clockActs) {
    // alice leads the new trick; her clock (three seconds and the server's five) plays her lowest card.
    ASSERT_TRUE(Eventually([&] { return !turnIs(own); }, 15s)) << server.Log();
    const auto v = AskSeat(server, kAccount);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->hand.size(), atDrop->hand.size() - 1) << "the server played for her";
  }
  if (k.fault == Fault::RelayKilledAndRestarted) {
    // The attempts so far found nothing listening, one every three seconds (a loaded machine may
    // make them later, never sooner); the relay comes back before the next.
    EXPECT_TRUE(Eventually([&] { return Has(alice.Get("MainForm.Sysmsg 0"), "正在重新连接服务器..."); }, 5s));
    const double away = std::chrono::duration<double>(std::chrono::steady_clock::now() - dropNoticed).count();
    const long long attempts = alice.Flag("ReconnectAttempts");
    EXPECT_GE(attempts, 2) << away << " s away";
    EXPECT_LE(attempts, static_cast<long long>(away / 3) + 1) << away << " s away";
    relay = std::make_unique<ToolProcess>(RelayArgs(alicePort, server.port()), alicePort, dir.path() + "/relay.log");
    ASSERT_TRUE(relay->listening());
  }
  ASSERT_TRUE(StateShows(alice.process(), "\"Reconnected\":true", 10s)) << alice.State();
  EXPECT_TRUE(StateShows(alice.process(), "\"LoggedIn\":true"));
  EXPECT_TRUE(Has(alice.Get("MainForm.Sysmsg 0"), "正在重连服务器，请等待...！"));
  EXPECT_EQ(alice.Command("dialogs"), "[]");

  // The server took the re-login with the stamp the client last saw and replayed what came after.
  std::smatch m;
  const std::string log = server.Log();
  ASSERT_TRUE(std::regex_search(log, m, std::regex("re-login: alice after stamp (\\d+) \\((\\d+) packets replayed\\)")))
      << log;
  const int named = std::stoi(m[1]), replayed = std::stoi(m[2]);
  EXPECT_GE(named, stampAtDrop) << "the re-login names the last packet the client dispatched";
  EXPECT_GE(replayed, 1) << "the moves made while alice was away";
  EXPECT_TRUE(Eventually([&] { return StampOf(alice.process()) >= named + replayed; }));

  // alice's table is the server's: her hand, the trick, the multiplier, whose turn it is and its clock.
  SeatView agreed;
  ExpectAgreement(alice, server, kAccount, &agreed);
  if (!clockActs) {
    EXPECT_TRUE(bombed) << "seed 29 keeps a bomb of 10s for the seat after alice's";
    EXPECT_EQ(agreed.multiplier, atDrop->multiplier * 4)
        << "the bomb played while alice was away quadruples what stood at the drop (wild cards in play)";
  }
  if (k.away == Away::BothMove) {
    EXPECT_EQ(agreed.turn, own) << "her own turn, open with its clock";
  }
  if (k.away == Away::OneMoves) {
    EXPECT_EQ(agreed.turn, third.Flag("SeatMask")) << "the third seat's clock";
  }
  EXPECT_TRUE(ClockCounts(alice)) << alice.Get("MainForm.Number 0");

  // The round goes on: alice's next move from her own controls reaches the server.
  const std::size_t handBack = agreed.hand.size();
  ASSERT_TRUE(Eventually(
      [&] {
        const auto v = AskSeat(server, kAccount);
        if (v && v->hand.size() < handBack) return true;
        for (TableClient* c : all)
          if (TurnIsOpen(*c)) MoveFromTheControls(*c, c != &alice);
        return alice.Flag("RoundCount") >= 1;
      },
      40s))
      << server.Log();
  EXPECT_TRUE(Eventually([&] { return StampOf(alice.process()) > named + replayed; }))
      << "packets from after the re-login were dispatched";
  if (alice.Flag("RoundInProgress") == 1) ExpectAgreement(alice, server, kAccount);
  // The window goes at the first tick that finds the route open again.
  EXPECT_TRUE(Eventually([&] { return Has(alice.Command("form frmReconnect"), "\"loaded\":false"); }, 5s));

  const auto posts = alice.lobby().Posts();
  EXPECT_GE(CountOf(posts, 771, postsBefore), 1) << "the link is up again";
  if (k.throughProxy) {
    EXPECT_EQ(CountOf(posts, 22, postsBefore), 0) << "the proxy route has no connect task";
  } else {
    EXPECT_GE(CountOf(posts, 22, postsBefore), 1);
  }
  EXPECT_TRUE(alice.Running());
}

INSTANTIATE_TEST_SUITE_P(
    RealFaults, Recovery,
    ::testing::Values(RecoveryCase{"RelayKilledWhileTheClockPlaysForHer", Fault::RelayKilledAndRestarted, false, Away::BothPassThenClock},
                      RecoveryCase{"ServerDropBackAtHerOwnTurn", Fault::ServerDropsTheLink, false, Away::BothMove},
                      RecoveryCase{"ServerDropThroughProxyBackAtAnotherSeatsTurn", Fault::ServerDropsTheLink, true, Away::OneMoves}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReconnectFaults, ADropBetweenRoundsGivesTheTableUp) {
  TempDir dir;
  ServerProcess server(dir.path(), kRoundOptions);
  LobbyEndpoint lobby(dir.path());
  ClientProcess client(dir.path(), {LaunchLine(server.port(), kAccount, TicketFor(kAccount, 600))});
  ASSERT_TRUE(StateShows(client, "\"LoggedIn\":true"));
  const int restores = lobby.SysCommands(kRestore);
  server.Command(std::string("drop ") + kAccount);
  EXPECT_TRUE(Eventually([&] { return Has(client.Command("form MainForm"), "\"minimized\":true"); }));
  EXPECT_EQ(lobby.SysCommands(kRestore), restores + 1);
  EXPECT_TRUE(Has(client.Command("form frmReconnect"), "\"loaded\":false"));
  const std::string state = client.Command("state");
  EXPECT_TRUE(Has(state, "\"TaskArmed\":[false,false,false,false,false,false,false,false,false,false]"));
  EXPECT_TRUE(Has(state, "\"OccupiedSeats\":0")) << "the seats are cleared";
  EXPECT_EQ(client.Command("dialogs"), "[]");
  EXPECT_FALSE(client.WaitExit(1s)) << "the client waits for the lobby to send it back";
}

TEST(ReconnectFaults, ARelayThatNeverComesBackEndsTheClientAfterTwentyOneAttempts) {
  REQUIRE_TOOL(kSocat);
  TempDir dir;
  ServerProcess server(dir.path(), kRoundOptions);
  const int relayPort = FreePort();
  ToolProcess relay(RelayArgs(relayPort, server.port()), relayPort, dir.path() + "/relay.log");
  ASSERT_TRUE(relay.listening());
  // Ten times faster: 21 attempts 300 ms apart instead of 3 s.
  TableClient client(LaunchLine(relayPort, kAccount, TicketFor(kAccount, 600)), {"ZANDOREL_TIMER_SCALE=10"});
  PlayUntilDealt(client);
  LobbyEndpoint& lobby = client.lobby();
  const std::size_t postsBefore = lobby.Posts().size();
  const int restores = lobby.SysCommands(kRestore);
  const int sockets = SocketsOf(client.process().pid());
  ASSERT_GT(sockets, 0);
  relay.Kill();
  int most = 0;
  std::optional<int> exit;
  for (auto end = std::chrono::steady_clock::now() + 20s; !exit && std::chrono::steady_clock::now() < end;) {
    most = std::max(most, SocketsOf(client.process().pid()));
    exit = client.process().WaitExit(5ms);
  }
  ASSERT_EQ(exit, std::optional<int>(0));
  // A message to the lobby may be on its way at the moment of looking; a pile-up would show 21.
  EXPECT_LE(most, sockets + 1) << "no attempt leaves a socket behind";
  EXPECT_EQ(CountOf(lobby.Posts(), 22, postsBefore), 21) << "one connect per attempt";
  EXPECT_EQ(lobby.SysCommands(kRestore), restores + 1);
  EXPECT_TRUE(Has(FileText(client.folder() + "/client.out"), "DIALOG |重连失败，请检查您的网络！"));
}

TEST(ReconnectFaults, AReloginTheRestartedServerRefusesEndsTheClient) {
  TempDir dir;
  auto server = std::make_unique<ServerProcess>(dir.path(), kRoundOptions);
  const int port = server->port();
  TableClient client(port, kAccount);
  PlayUntilDealt(client);
  // The round is lost with the server; the new one knows the account but not the stay.
  server.reset();
  server = std::make_unique<ServerProcess>(dir.path(), kRoundOptions, port);
  ASSERT_EQ(server->port(), port);
  const int restores = client.lobby().SysCommands(kRestore);
  EXPECT_EQ(client.process().WaitExit(15s), std::optional<int>(0));
  EXPECT_TRUE(Has(server->Log(), "re-login refused: alice"));
  EXPECT_TRUE(Has(FileText(client.folder() + "/client.out"), "DIALOG |重连服务器失败，退出后请重新入座！"));
  EXPECT_EQ(client.lobby().SysCommands(kRestore), restores + 1);
}

}  // namespace
}  // namespace zandorel::e2e
