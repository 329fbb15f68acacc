// The proxy route and the reconnect against the real server, a real SOCKS5 proxy and real faults:
// a relay killed and started again, the server closing the player's link, the server restarted.
// The table's deal, auction and turn handlers are not what these tests look at; they follow the
// link: logged in again, the re-login's stamp, the replay dispatched, the round still on.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <regex>

#include "server_process.h"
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

// Logs in, is made ready by the operator and waits for the deal.
void PlayUntilDealt(ClientProcess& client, ServerProcess& server) {
  ASSERT_TRUE(StateShows(client, "\"LoggedIn\":true")) << client.Command("state");
  ASSERT_TRUE(Eventually([&] {
    server.Command(std::string("ready ") + kAccount);
    return StateShows(client, "\"RoundInProgress\":true", 1s);
  }));
}

TEST(ProxyRoute, LogsInThroughARealProxyWithAndWithoutAPassword) {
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
      EXPECT_FALSE(Has(client.Command("state"), k.password));
      EXPECT_TRUE(Has(client.Command("state"), "\"ProxyPasswordLength\":10"));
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

struct RecoveryCase {
  const char* name;
  Fault fault;
  bool throughProxy;
};

void PrintTo(const RecoveryCase& k, std::ostream* out) { *out << k.name; }

class Recovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(Recovery, ADropDuringARoundIsRecoveredAndTheGameGoesOn) {
  const RecoveryCase k = GetParam();
  if (k.fault == Fault::RelayKilledAndRestarted) REQUIRE_TOOL(kSocat);
  if (k.throughProxy) REQUIRE_TOOL(kMicrosocks);
  TempDir dir;
  ServerProcess server(dir.path(), kRoundOptions);
  ASSERT_GT(server.port(), 0);
  std::unique_ptr<ToolProcess> relay, proxy;
  int clientPort = server.port();
  if (k.fault == Fault::RelayKilledAndRestarted) {
    clientPort = FreePort();
    relay = std::make_unique<ToolProcess>(RelayArgs(clientPort, server.port()), clientPort, dir.path() + "/relay.log");
    ASSERT_TRUE(relay->listening());
  }
  const int proxyPort = FreePort();
  if (k.throughProxy) {
    proxy = std::make_unique<ToolProcess>(MicrosocksArgs(proxyPort), proxyPort, dir.path() + "/proxy.log");
    ASSERT_TRUE(proxy->listening());
  }
  LobbyEndpoint lobby(dir.path());
  const std::string ticket = TicketFor(kAccount, 600);
  ClientProcess client(dir.path(), {k.throughProxy ? ProxyLaunch(proxyPort, "", "", "127.0.0.1", clientPort, ticket)
                                                   : LaunchLine(clientPort, kAccount, ticket)});
  PlayUntilDealt(client, server);
  const std::size_t postsBefore = lobby.Posts().size();

  if (k.fault == Fault::RelayKilledAndRestarted)
    relay->Kill();
  else
    server.Command(std::string("drop ") + kAccount);
  ASSERT_TRUE(StateShows(client, "\"LoggedIn\":false"));
  const int stampAtDrop = StampOf(client);
  EXPECT_TRUE(Has(client.Command("form frmReconnect"), "\"loaded\":true,\"visible\":false"));
  if (k.fault == Fault::RelayKilledAndRestarted) {
    // The first attempt finds nothing listening; the relay comes back before the second.
    EXPECT_TRUE(Eventually([&] { return Has(client.Command("get MainForm.Sysmsg 0"), "正在重新连接服务器..."); }, 5s));
    std::this_thread::sleep_for(1s);
    relay = std::make_unique<ToolProcess>(RelayArgs(clientPort, server.port()), clientPort, dir.path() + "/relay.log");
    ASSERT_TRUE(relay->listening());
  }
  ASSERT_TRUE(StateShows(client, "\"Reconnected\":true", 10s)) << client.Command("state");
  EXPECT_TRUE(StateShows(client, "\"LoggedIn\":true"));
  EXPECT_TRUE(Has(client.Command("get MainForm.Sysmsg 0"), "正在重连服务器，请等待...！"));
  EXPECT_EQ(client.Command("dialogs"), "[]");

  // The server took the re-login with the stamp the client last saw and replayed what came after.
  std::smatch m;
  const std::string log = server.Log();
  ASSERT_TRUE(std::regex_search(log, m, std::regex("re-login: alice after stamp (\\d+) \\((\\d+) packets replayed\\)")))
      << log;
  const int named = std::stoi(m[1]), replayed = std::stoi(m[2]);
  EXPECT_GE(named, stampAtDrop) << "the re-login names the last packet the client dispatched";
  EXPECT_TRUE(Eventually([&] { return StampOf(client) >= named + replayed; }));
  // The game goes on: a packet from after the re-login arrives and is dispatched.
  EXPECT_TRUE(Eventually([&] { return StampOf(client) > named + replayed; }, 15s));
  EXPECT_TRUE(StateShows(client, "\"RoundInProgress\":true"));
  // The window goes at the first tick that finds the route open again.
  EXPECT_TRUE(Eventually([&] { return Has(client.Command("form frmReconnect"), "\"loaded\":false"); }, 5s));

  const auto posts = lobby.Posts();
  EXPECT_GE(CountOf(posts, 771, postsBefore), 1) << "the link is up again";
  if (k.throughProxy)
    EXPECT_EQ(CountOf(posts, 22, postsBefore), 0) << "the proxy route has no connect task";
  else
    EXPECT_GE(CountOf(posts, 22, postsBefore), 1);
  EXPECT_FALSE(client.WaitExit(0s));
}

INSTANTIATE_TEST_SUITE_P(RealFaults, Recovery,
                         ::testing::Values(RecoveryCase{"RelayKilled", Fault::RelayKilledAndRestarted, false},
                                           RecoveryCase{"ServerDrop", Fault::ServerDropsTheLink, false},
                                           RecoveryCase{"ServerDropThroughProxy", Fault::ServerDropsTheLink, true}),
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
  EXPECT_TRUE(Has(client.Command("state"), "\"TaskArmed\":[false,false,false,false,false,false,false,false,false,false]"));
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
  LobbyEndpoint lobby(dir.path());
  // Ten times faster: 21 attempts 300 ms apart instead of 3 s.
  ClientProcess client(dir.path(), {LaunchLine(relayPort, kAccount, TicketFor(kAccount, 600))},
                       {"ZANDOREL_TIMER_SCALE=10"});
  PlayUntilDealt(client, server);
  const std::size_t postsBefore = lobby.Posts().size();
  const int restores = lobby.SysCommands(kRestore);
  const int sockets = SocketsOf(client.pid());
  ASSERT_GT(sockets, 0);
  relay.Kill();
  int most = 0;
  std::optional<int> exit;
  for (auto end = std::chrono::steady_clock::now() + 20s; !exit && std::chrono::steady_clock::now() < end;) {
    most = std::max(most, SocketsOf(client.pid()));
    exit = client.WaitExit(5ms);
  }
  ASSERT_EQ(exit, std::optional<int>(0));
  // A message to the lobby may be on its way at the moment of looking; a pile-up would show 21.
  EXPECT_LE(most, sockets + 1) << "no attempt leaves a socket behind";
  EXPECT_EQ(CountOf(lobby.Posts(), 22, postsBefore), 21) << "one connect per attempt";
  EXPECT_EQ(lobby.SysCommands(kRestore), restores + 1);
  EXPECT_TRUE(Has(FileText(dir.path() + "/client.out"), "DIALOG |重连失败，请检查您的网络！"));
}

TEST(ReconnectFaults, AReloginTheRestartedServerRefusesEndsTheClient) {
  TempDir dir;
  auto server = std::make_unique<ServerProcess>(dir.path(), kRoundOptions);
  const int port = server->port();
  LobbyEndpoint lobby(dir.path());
  ClientProcess client(dir.path(), {LaunchLine(port, kAccount, TicketFor(kAccount, 600))});
  PlayUntilDealt(client, *server);
  // The round is lost with the server; the new one knows the account but not the stay.
  server.reset();
  server = std::make_unique<ServerProcess>(dir.path(), kRoundOptions, port);
  ASSERT_EQ(server->port(), port);
  const int restores = lobby.SysCommands(kRestore);
  EXPECT_EQ(client.WaitExit(15s), std::optional<int>(0));
  EXPECT_TRUE(Has(server->Log(), "re-login refused: alice"));
  EXPECT_TRUE(Has(FileText(dir.path() + "/client.out"), "DIALOG |重连服务器失败，退出后请重新入座！"));
  EXPECT_EQ(lobby.SysCommands(kRestore), restores + 1);
}

}  // namespace
}  // namespace zandorel::e2e
