// The real lobby program over real window-message sockets: this test plays the client's part.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "launch_command.h"
#include "session/lobby_calls.h"
#include "lobby/lobby_process.h"
#include "message_names.h"
#include "qt/window_messages.h"
#include "ticket.h"

namespace zandorel {
namespace {

using testing::Control;
using testing::LobbyProcess;
using testing::ReadFile;
using testing::TempDir;
using testing::WaitForText;
using testing::WriteFile;

// A send as the client makes it, but telling a real answer from none: the client's own sender takes
// silence as 0 after a while, which would hide a lobby that never answers.
std::optional<std::int32_t> SendAndReadAnswer(std::uint32_t message, std::int32_t wParam) {
  // The lobby's socket is named by its title inside the window folder. A failed connect gives
  // nullopt, which the tests tell apart from an answer of 0.
  int fd = testing::ConnectUnix(WindowFolder() + "/" + kLobbyTitle);
  if (fd < 0) return std::nullopt;
  // A 10-second receive timeout makes a silent lobby end the read instead of hanging the test.
  timeval timeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // The frame is four 32-bit words: the send kind, the message number, wParam and a zero word.
  // They go out in host byte order.
  std::uint32_t words[4] = {kFrameSend, message, std::uint32_t(wParam), 0};  // little-endian machine
  std::uint8_t answer[4];
  std::size_t got = 0;
  // Reading goes on until four bytes have arrived, the peer closes or the timeout expires. A short
  // send skips reading, so got stays 0.
  if (::send(fd, words, sizeof words, MSG_NOSIGNAL) == ssize_t(sizeof words))
    for (ssize_t n; got < sizeof answer && (n = ::recv(fd, answer + got, sizeof answer - got, 0)) > 0;) got += n;
  ::close(fd);
  if (got < sizeof answer) return std::nullopt;
  // The answer is assembled little-endian. The top byte is widened to unsigned before its shift by
  // 24, so the shift cannot overflow int.
  return std::int32_t(answer[0] | answer[1] << 8 | answer[2] << 16 | std::uint32_t(answer[3]) << 24);
}

class LobbyEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window folder must not exist yet and is created owner-only. A folder others can write to
    // is refused, as DoesNotRunWhereTheClientCouldNotReachIt shows.
    ASSERT_EQ(::mkdir(Windows().c_str(), 0700), 0);
    // This process finds the lobby's window the way the client does.
    ::setenv("ZANDOREL_WINDOWS", Windows().c_str(), 1);
  }
  std::string Windows() const { return dir_ / "w"; }
  std::string ControlPath() const { return dir_ / "ctl"; }
  std::string LogPath() const { return dir_ / "log"; }
  std::string OutputPath() const { return dir_ / "out"; }

  // The log file option goes after the caller's arguments. The state query checks that the control
  // port answers with an object beginning with "minimized" before the test goes on.
  std::unique_ptr<LobbyProcess> Start(std::vector<std::string> args) {
    args.insert(args.end(), {"--log-file", LogPath()});
    auto p = std::make_unique<LobbyProcess>(
        args, std::map<std::string, std::string>{{"ZANDOREL_WINDOWS", Windows()},
                                                 {"ZANDOREL_LOBBY_CONTROL", ControlPath()}},
        OutputPath());
    EXPECT_EQ(Control(ControlPath(), "state").substr(0, 13), R"({"minimized":)") << ReadFile(OutputPath());
    return p;
  }

  // A client stand-in that writes its argument count, its argument and its window folder, then ends with 3.
  std::string FakeClient() {
    // The script writes three lines to args: its argument count, its first argument and its window
    // folder. Its exit code of 3 gives the tests a log line to wait for.
    std::string path = dir_ / "client";
    WriteFile(path,
              "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$ZANDOREL_WINDOWS\" > " + (dir_ / "args") + "\nexit 3\n",
              0700);
    return path;
  }

  TempDir dir_;
};

TEST_F(LobbyEndToEnd, AnswersRestoreAndMinimiseAndLogsEveryClientMessage) {
  auto lobby = Start({});
  UnixWindowMessages client;
  ASSERT_TRUE(client.Exists(kLobbyTitle));

  // Minimise and restore are each answered with 0, and the state reported on the control port
  // follows them.
  EXPECT_EQ(SendAndReadAnswer(kSysCommand, kSysCommandMinimize), 0);
  EXPECT_NE(Control(ControlPath(), "state").find(R"("minimized":true)"), std::string::npos);
  EXPECT_EQ(SendAndReadAnswer(kSysCommand, kSysCommandRestore), 0);
  EXPECT_NE(Control(ControlPath(), "state").find(R"("minimized":false)"), std::string::npos);

  const std::pair<std::uint32_t, const char*> posts[] = {
      {22, "post  22 (0x16)  MsgConnecting"},      {771, "post  771 (0x303)  MsgLinkUp"},
      {1024, "post  1024 (0x400)  MsgLeave"},      {1125, "post  1125 (0x465)  MsgRoundBusy"},
      {1126, "post  1126 (0x466)  MsgLoginPending"}, {1127, "post  1127 (0x467)  MsgRoundStarted"},
  };
  // Posts get no answer, so the test waits for each log line. Each line shows the number in
  // decimal and hex, with its name in the client-to-lobby direction.
  for (const auto& [number, line] : posts) {
    ASSERT_TRUE(client.Post(kLobbyTitle, number, 0, 0));
    EXPECT_TRUE(WaitForText(LogPath(), std::string("client->lobby  ") + line)) << line;
  }
  std::string log = ReadFile(LogPath());
  // The two sends were logged before any post, in the order they were made.
  auto minimise = log.find("client->lobby  send  274 (0x112)  WM_SYSCOMMAND minimise");
  auto restore = log.find("client->lobby  send  274 (0x112)  WM_SYSCOMMAND restore");
  ASSERT_NE(minimise, std::string::npos) << log;
  ASSERT_NE(restore, std::string::npos) << log;
  EXPECT_LT(minimise, restore);
  EXPECT_LT(restore, log.find("MsgConnecting"));

  // The control port's log holds the same entries, with their numbers.
  std::string entries = Control(ControlPath(), "log");
  // The control port's "log" command returns the same entries as JSON objects.
  EXPECT_NE(entries.find(R"("direction":"client->lobby","kind":"post","number":1127,"name":"MsgRoundStarted")"),
            std::string::npos)
      << entries;
}

TEST_F(LobbyEndToEnd, PostsToTheClientWindowAndSaysWhenItIsGone) {
  auto lobby = Start({});
  // This process's table window: a plain listening socket under the client's title.
  std::string table = Windows() + "/" + kTableTitle;
  // The test plays the client's table window: a socket bound at the client's title in the window
  // folder, where the lobby connects for each post.
  int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The last byte of the zero-initialised addr stays zero, so the path is terminated even if
  // strncpy cuts it short.
  std::strncpy(addr.sun_path, table.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(server, 8), 0);

  // Toward the client, 22 and 771 carry other names than they have from the client.
  const std::pair<std::uint32_t, const char*> posts[] = {
      {22, "MsgRejoin"}, {771, "MsgStandUp"}, {1024, "MsgLeave"}, {1125, "MsgRoundBusy"}};
  for (const auto& [number, name] : posts) {
    EXPECT_EQ(Control(ControlPath(), "post " + std::to_string(number)), R"({"ok":true})");
    // Every post arrives on a fresh connection, so there is one accept per post.
    int c = ::accept(server, nullptr, nullptr);
    ASSERT_GE(c, 0);
    std::uint8_t frame[16];
    std::size_t got = 0;
    // A post frame is 16 bytes: four little-endian words giving the post kind, the number and two
    // zero parameters.
    for (ssize_t n; got < sizeof frame && (n = ::recv(c, frame + got, sizeof frame - got, 0)) > 0;) got += n;
    ::close(c);
    ASSERT_EQ(got, sizeof frame);
    auto word = [&](int i) {
      return std::uint32_t(frame[i * 4]) | std::uint32_t(frame[i * 4 + 1]) << 8 |
             std::uint32_t(frame[i * 4 + 2]) << 16 | std::uint32_t(frame[i * 4 + 3]) << 24;
    };
    EXPECT_EQ(word(0), kFramePost);
    EXPECT_EQ(word(1), number);
    EXPECT_EQ(word(2), 0u);
    EXPECT_EQ(word(3), 0u);
    EXPECT_TRUE(WaitForText(LogPath(), "lobby->client  post  " + std::to_string(number) + " (")) << name;
    EXPECT_NE(ReadFile(LogPath()).find(name), std::string::npos) << name;
  }
  ::close(server);
  ::unlink(table.c_str());

  // Once the socket file is gone, a post fails with "no client window", and the log notes the
  // message that was not posted.
  EXPECT_EQ(Control(ControlPath(), "post 771"), R"({"ok":false,"error":"no client window"})");
  EXPECT_TRUE(WaitForText(LogPath(), "no window \"Zandorel\": 771 MsgStandUp not posted"));
  // A non-numeric post argument and an unknown command get an error with no "ok" field.
  EXPECT_EQ(Control(ControlPath(), "post twelve"), R"({"error":"post wants a message number"})");
  EXPECT_EQ(Control(ControlPath(), "dance"), R"({"error":"unknown command: dance"})");
}

// This splits the command line into fields the same way the client reads them.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find('$', from)) != std::string::npos; from = at + 1)
    out.push_back(line.substr(from, at - from));
  EXPECT_EQ(from, line.size()) << line;
  return out;
}

TEST_F(LobbyEndToEnd, StartsTheClientWithTenFieldsAndATicketTheServerWouldAccept) {
  WriteFile(dir_ / "secret", "a table secret of some length\n");
  WriteFile(dir_ / "proxypw", "pw-9f8e7d\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* start;  // a control command, or nothing for --autostart
    std::vector<std::string> proxyFields;
  };
  // The direct case has autostart, an empty proxy host, a proxy port of "0" and empty credentials.
  // The proxy case uses route 5 and is started by the control command "start".
  const Case cases[] = {
      {"direct, autostarted", {"--autostart"}, nullptr, {"", "0", "", ""}},
      {"through the proxy, started by command",
       {"--route", "5", "--proxy", "127.0.0.9:1080", "--proxy-user", "pu", "--proxy-password-file",
        dir_ / "proxypw"},
       "start",
       {"127.0.0.9", "1080", "pu", "pw-9f8e7d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is removed so that each case's wait matches only its own lines.
    std::remove(LogPath().c_str());
    std::vector<std::string> args{"--server",   "127.0.0.1:4321", "--account",     "bob",    "--secret-file",
                                  dir_ / "secret", "--location", "Room 7", "--client", FakeClient()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The before and after times bracket the moment the lobby issued the ticket.
    std::int64_t before = std::time(nullptr);
    auto lobby = Start(args);
    if (c.start) {
      EXPECT_NE(Control(ControlPath(), c.start).find(R"("ok":true,"pid":)"), std::string::npos);
    }
    // The exit-3 line means the fake client has already written its args file.
    ASSERT_TRUE(WaitForText(LogPath(), "client ended with exit code 3")) << ReadFile(LogPath());
    std::int64_t after = std::time(nullptr);

    std::string recorded = ReadFile(dir_ / "args");
    std::istringstream lines(recorded);
    std::string count, commandLine, windows;
    std::getline(lines, count);
    std::getline(lines, commandLine);
    std::getline(lines, windows);
    // A count of "1" means the whole command line, spaces in "Room 7" included, reached the client
    // as a single argument.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(windows, Windows()) << "the client must find the lobby in the same folder";
    auto f = Fields(commandLine);
    ASSERT_EQ(f.size(), 10u) << commandLine;
    // Field 1, the ticket, is checked on its own below.
    EXPECT_EQ(std::vector<std::string>(f.begin(), f.begin() + 1), std::vector<std::string>{"bob"});
    EXPECT_EQ(std::vector<std::string>(f.begin() + 2, f.begin() + 6),
              (std::vector<std::string>{"127.0.0.1", "4321", "Room 7", c.start ? "5" : "0"}));
    EXPECT_EQ(std::vector<std::string>(f.begin() + 6, f.end()), c.proxyFields);

    // The ticket checks out the way the game server checks it, and expires after the default validity.
    const std::string& ticket = f[1];
    // The digits before the '.' are the expiry in seconds. Issuing again with the same secret,
    // account and expiry must give the identical ticket.
    std::int64_t expiry = std::atoll(ticket.substr(0, ticket.find('.')).c_str());
    EXPECT_EQ(ticket, IssueTicket("a table secret of some length", "bob", expiry));
    // The expiry must lie between before plus the default validity and after plus it.
    EXPECT_GE(expiry, before + kDefaultTicketValidity);
    EXPECT_LE(expiry, after + kDefaultTicketValidity);

    std::string log = ReadFile(LogPath());
    // With a ten-digit expiry, substr(11) is everything after the dot, and that part must never
    // appear in the log.
    EXPECT_EQ(log.find(ticket.substr(11)), std::string::npos) << "the log shows the whole ticket";
    // The shortened form of the ticket is logged in its place.
    EXPECT_NE(log.find(Shortened(ticket)), std::string::npos);
    // The proxy password appears in neither the log nor the lobby's output.
    EXPECT_EQ(log.find("pw-9f8e7d"), std::string::npos) << "the log shows the proxy password";
    EXPECT_EQ(ReadFile(OutputPath()).find("pw-9f8e7d"), std::string::npos);
  }
}

TEST_F(LobbyEndToEnd, RefusedStartsSayWhyInTheLog) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* error;
  };
  // Each error fragment must appear both in the control answer and in the log.
  const Case cases[] = {
      {"no ticket to give", {"--client", "/bin/true"}, "no ticket: give --secret-file or --ticket"},
      {"proxy route without a proxy", {"--ticket", "t0", "--route", "5", "--client", "/bin/true"},
       "route 5 needs a proxy"},
      {"a dollar in the ticket would shift the fields", {"--ticket", "a$b", "--client", "/bin/true"},
       "the ticket holds"},
      {"no such client program", {"--ticket", "t0", "--client", "/nonexistent/zandorel"}, "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(LogPath().c_str());
    auto lobby = Start(c.args);
    // Each refused start answers with "ok":false and leaves no client running.
    std::string answer = Control(ControlPath(), "start");
    EXPECT_EQ(answer.substr(0, 12), R"({"ok":false,)") << answer;
    EXPECT_NE(answer.find(c.error), std::string::npos) << answer;
    EXPECT_NE(Control(ControlPath(), "state").find(R"("clientRunning":false)"), std::string::npos);
    EXPECT_TRUE(WaitForText(LogPath(), c.error)) << ReadFile(LogPath());
  }
}

TEST_F(LobbyEndToEnd, RunsOneClientAtATimeAndEndsItWhenClosing) {
  std::string client = dir_ / "client";
  WriteFile(client, "#!/bin/sh\nexec sleep 60\n", 0700);
  pid_t clientPid = 0;
  {
    auto lobby = Start({"--ticket", "t0", "--client", client});
    std::string first = Control(ControlPath(), "start");
    ASSERT_EQ(first.substr(0, 17), R"({"ok":true,"pid":)") << first;
    // The pid follows the 17-character prefix, and atoi stops at the first non-digit after it.
    clientPid = std::atoi(first.c_str() + 17);
    ASSERT_GT(clientPid, 0);
    // A second start is refused while the first client runs, and the answer names that client's
    // pid.
    std::string second = Control(ControlPath(), "start");
    EXPECT_NE(second.find("already running (pid " + std::to_string(clientPid) + ")"), std::string::npos) << second;
    EXPECT_NE(Control(ControlPath(), "state").find(R"("clientRunning":true,"clientPid":)" + std::to_string(clientPid)),
              std::string::npos);
  }
  // The lobby has waited for its client, so no process of that number is left.
  EXPECT_NE(::kill(clientPid, 0), 0);
  // Closing the lobby ends the client, and the log records that with the pid.
  EXPECT_NE(ReadFile(LogPath()).find("the lobby closes: ending the client (pid " + std::to_string(clientPid) + ")"),
            std::string::npos);
}

TEST_F(LobbyEndToEnd, DoesNotRunWhereTheClientCouldNotReachIt) {
  auto first = Start({});
  // A second lobby in the same folder would take the first one's messages.
  LobbyProcess second({}, {{"ZANDOREL_WINDOWS", Windows()}}, OutputPath());
  // A second lobby in the same window folder exits with 1.
  EXPECT_EQ(second.WaitExit(), 1);
  EXPECT_TRUE(WaitForText(OutputPath(), "already takes messages"));

  // A window folder that others may write to could hand the client's messages to a stranger.
  std::string open = dir_ / "open";
  ::mkdir(open.c_str(), 0700);
  ::chmod(open.c_str(), 0777);
  // A folder with mode 0777 is refused, and the lobby exits with 1.
  LobbyProcess exposed({}, {{"ZANDOREL_WINDOWS", open}}, OutputPath());
  EXPECT_EQ(exposed.WaitExit(), 1);
  EXPECT_TRUE(WaitForText(OutputPath(), "window folder cannot be used"));

  // A missing secret file and route 7 each make the lobby exit with 2, not the 1 of the refusals
  // above.
  LobbyProcess noSecret({"--secret-file", dir_ / "missing"}, {{"ZANDOREL_WINDOWS", Windows()}}, OutputPath());
  EXPECT_EQ(noSecret.WaitExit(), 2);
  LobbyProcess badRoute({"--route", "7"}, {{"ZANDOREL_WINDOWS", Windows()}}, OutputPath());
  EXPECT_EQ(badRoute.WaitExit(), 2);
  // The first lobby still holds its window.
  EXPECT_EQ(SendAndReadAnswer(kSysCommand, kSysCommandRestore), 0);
}

}  // namespace
}  // namespace zandorel
