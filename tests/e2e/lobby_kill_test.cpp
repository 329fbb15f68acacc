// The lobby killed with SIGKILL in the middle of a round: the real lobby stand-in starts the real
// client, which logs in to the real server and is dealt; then the lobby dies without a word, its
// socket left behind. The client finds no lobby from then on: it plays the round out, is settled as
// the server's ledger says, is dealt again, and ends at once, without a crash and without hanging,
// at its first restore of the lobby (here after the operator sends it away).
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <fstream>

#include "server/ledger_audit.h"
#include "table_client.h"

namespace zandorel::e2e {
namespace {

// A client the lobby started, reached through its automation port.
class LobbyStartedClient : public AutomatedClient {
 public:
  explicit LobbyStartedClient(const std::string& path) : link_(path) {}
  std::string Command(const std::string& line) override { return link_.Command(line); }

 private:
  AutomationLink link_;
};

// zandorel-lobby started with --autostart for `account`; the client it starts inherits the window
// folder and an automation port in `folder`.
pid_t StartLobby(const std::string& folder, int serverPort, const std::string& account) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("ZANDOREL_WINDOWS", folder.c_str(), 1);
    setenv("ZANDOREL_LOBBY_CONTROL", (folder + "/ctl").c_str(), 1);
    setenv("ZANDOREL_AUTOMATION", (folder + "/auto").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ZANDOREL_SITE", "http://site.test", 1);
    const int out = open((folder + "/lobby.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    Exec({BinDir() + "/zandorel-lobby", "--server", "127.0.0.1:" + std::to_string(serverPort), "--account", account,
          "--secret-file", folder + "/secret", "--client", BinDir() + "/zandorel", "--autostart", "--log-file",
          folder + "/lobby.log"});
  }
  return pid;
}

// The exit status of a process this one waits for, or nothing while it runs.
std::optional<int> Ended(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(LobbyKill, KilledMidRoundTheClientPlaysOnAndEndsAtItsNextRestore) {
  // The client is the lobby's child: once the lobby is gone it becomes this process's, so that its
  // end can be seen and its exit status read.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TempDir dir;
  ServerProcess server(dir.path(), {"--seed", "2", "--bot-delay", "0.2", "--turn-seconds", "20"});
  ASSERT_GT(server.port(), 0);
  const pid_t lobby = StartLobby(dir.path(), server.port(), "alice");
  AutomationLink control(dir.path() + "/ctl");
  long long clientPid = -1;
  ASSERT_TRUE(Eventually([&] { return (clientPid = Number(control.Command("state"), "clientPid")) > 0; }, 10s));
  LobbyStartedClient alice(dir.path() + "/auto");
  const auto killClient = [&] {
    if (kill(pid_t(clientPid), SIGKILL) == 0) waitpid(pid_t(clientPid), nullptr, 0);
  };
  struct Cleanup {
    std::function<void()> run;
    ~Cleanup() { run(); }
  } cleanup{[&] {
    kill(lobby, SIGKILL);
    waitpid(lobby, nullptr, 0);
    killClient();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }};

  ASSERT_TRUE(Eventually([&] { return alice.Flag("LoggedIn") == 1 && alice.Flag("OccupiedSeats") == 3; }, 20s));
  alice.Click("MainForm.AnNiu 2");
  ASSERT_TRUE(Eventually([&] { return alice.Flag("RoundInProgress") == 1 && alice.Flag("CardCount", 0) == 17; }, 20s));
  const long long wealthBefore = Number(alice.State(), "Wealth", 0);

  ASSERT_EQ(kill(lobby, SIGKILL), 0);
  ASSERT_EQ(waitpid(lobby, nullptr, 0), lobby);
  ASSERT_EQ(access((dir.path() + "/Brannoch").c_str(), F_OK), 0) << "the dead lobby's socket stays behind";

  // The round plays out: bid 30 when asked, then every own turn from the own cards and buttons.
  const auto start = std::chrono::steady_clock::now();
  while (alice.Flag("RoundCount") < 1) {
    ASSERT_FALSE(Ended(pid_t(clientPid))) << "the client ended during the round";
    ASSERT_LT(std::chrono::steady_clock::now() - start, 90s) << server.Log();
    if (alice.Visible("MainForm.btnJiaofen 2")) alice.Click("MainForm.btnJiaofen 2");
    if (TurnIsOpen(alice)) PlayOpenTurn(alice);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(alice.Flag("RoundInProgress"), 0);
  const std::vector<std::string> finalLine = Strings(Field(alice.Get("Score.State 4"), "items"));
  ASSERT_EQ(finalLine.size(), 1u);
  const long long points = FigureOf(finalLine[0]);
  const long long wealthAfter = Number(alice.State(), "Wealth", 0);
  EXPECT_EQ(wealthAfter, wealthBefore + points);

  // The server stored the round as the client showed it.
  const std::string db = dir.path() + "/data/accounts.sqlite";
  auto audit = server::testing::AuditLedger(db, 10000);
  EXPECT_TRUE(audit.faults.empty()) << ::testing::PrintToString(audit.faults);
  EXPECT_EQ(audit.rounds, 1);
  EXPECT_EQ(audit.wealth.at("alice"), wealthAfter);

  // The next deal comes; the deal's word to the lobby goes nowhere and the client plays on.
  alice.Click("MainForm.AnNiu 2");
  ASSERT_TRUE(Eventually([&] { return alice.Flag("RoundInProgress") == 1 && alice.Flag("CardCount", 0) == 17; }, 30s));
  EXPECT_FALSE(Ended(pid_t(clientPid)));

  // Sent away by the operator, the client shows the notice, leaves the table and restores the
  // lobby, which is not there: it ends at once, with status 0.
  EXPECT_EQ(server.Ask("kick alice", "kicked"), "kicked alice");
  std::optional<int> status;
  EXPECT_TRUE(Eventually([&] { return (status = Ended(pid_t(clientPid))).has_value(); }, 10s));
  EXPECT_EQ(status, 0);
  std::ifstream out(dir.path() + "/lobby.out");
  const std::string printed((std::istreambuf_iterator<char>(out)), {});
  EXPECT_NE(printed.find("您已被管理员请出本桌！"), std::string::npos) << printed;
  // The server closed the table, keeps the balance and answers.
  EXPECT_TRUE(Eventually([&] { return server.Ask("tables", "0 tables").rfind("0 tables, 0 players", 0) == 0; }, 5s));
  audit = server::testing::AuditLedger(db, 10000);
  EXPECT_TRUE(audit.faults.empty()) << ::testing::PrintToString(audit.faults);
  EXPECT_EQ(audit.wealth.at("alice"), wealthAfter);
}

}  // namespace
}  // namespace zandorel::e2e
