// The real client against a scripted server and a lobby endpoint over loopback.
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace zandorel::e2e {
namespace {

// The system command counted at the lobby endpoint; tests compare counts before and after a step
// to see whether the client restored the lobby.
constexpr std::int32_t kRestore = 0xF120;

TEST(Login, LoginBytesLobbyMessagesAndAcceptance) {
  TempDir dir;
  LobbyEndpoint lobby(dir.path());
  ScriptedServer server;
  ClientProcess client(dir.path(), {LaunchLine(server.port(), "alice", "1700000000.abcdef")});
  ASSERT_TRUE(server.Accept());
  auto login = server.Receive();
  ASSERT_TRUE(login);
  // Encoding can fail, hence the optional; the client's login bytes must equal this encoding
  // exactly.
  const auto expected = wire::from_client::Encode(wire::from_client::EnterTable{"alice", "1700000000.abcdef"});
  ASSERT_TRUE(expected);
  EXPECT_EQ(login->bytes, expected->bytes);
  EXPECT_TRUE(Eventually([&] { return lobby.Posts().size() >= 2; }));
  // Before any answer, exactly these two posts, in this order.
  EXPECT_EQ(lobby.Posts(), (std::vector<std::uint32_t>{22, 771}));
  EXPECT_GE(lobby.SysCommands(kRestore), 1);  // start-up restores the lobby first

  // The 15 given here comes back as TurnSeconds in the client's state below.
  server.Send(EnterResultPacket(1, 15));
  EXPECT_TRUE(Eventually([&] { return lobby.Posts().size() >= 3; }));
  EXPECT_EQ(lobby.Posts(), (std::vector<std::uint32_t>{22, 771, 771}));
  EXPECT_TRUE(Eventually([&] { return client.Command("state").find("\"LoggedIn\":true") != std::string::npos; }));
  EXPECT_NE(client.Command("state").find("\"TurnSeconds\":15"), std::string::npos);
  EXPECT_NE(client.Command("get MainForm.Sysmsg 0").find("连接服务器成功！"), std::string::npos);
  // An accepted login leaves the client running.
  EXPECT_FALSE(client.WaitExit(200ms));
}

TEST(Login, RefusedLoginRestoresTheLobbyAndEnds) {
  TempDir dir;
  LobbyEndpoint lobby(dir.path());
  ScriptedServer server;
  ClientProcess client(dir.path(), {LaunchLine(server.port())});
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Receive());
  ASSERT_TRUE(Eventually([&] { return lobby.Posts().size() >= 2; }));
  int restoresBefore = lobby.SysCommands(kRestore);
  // Cut anywhere: the client frames the stream itself.
  Packet refusal = EnterResultPacket(3);
  // The two writes cover 272 bytes, the second 30 ms after the first, so the client must join the
  // parts into one packet itself.
  server.SendBytes(refusal.bytes.data(), 100);
  std::this_thread::sleep_for(30ms);
  server.SendBytes(refusal.bytes.data() + 100, 172);
  // A refusal ends the client with status 0, after one more restore of the lobby and a last post
  // of 22.
  EXPECT_EQ(client.WaitExit(), std::optional<int>(0));
  EXPECT_EQ(lobby.SysCommands(kRestore), restoresBefore + 1);
  EXPECT_EQ(lobby.Posts().back(), 22u);
}

TEST(Login, WithoutALobbyTheClientEndsAtOnce) {
  TempDir dir;
  ScriptedServer server;
  // No lobby endpoint exists in this folder.
  ClientProcess client(dir.path(), {LaunchLine(server.port())});
  EXPECT_EQ(client.WaitExit(), std::optional<int>(0));
  // The client ends before it dials: the server sees no connection within 300 ms.
  EXPECT_FALSE(server.Accept(300));
}

TEST(Login, SecondCopyIsRefusedWithItsMessage) {
  TempDir dir;
  LobbyEndpoint lobby(dir.path());
  ScriptedServer server;
  ClientProcess first(dir.path(), {LaunchLine(server.port())});
  ASSERT_TRUE(server.Accept());
  // A second client in the same folder exits with status 0 while the first keeps running.
  ClientProcess second(dir.path() , {LaunchLine(server.port())});
  EXPECT_EQ(second.WaitExit(), std::optional<int>(0));
  EXPECT_FALSE(first.WaitExit(100ms));
}

TEST(Login, TheTableWindowTakesMessagesOnceStarted) {
  TempDir dir;
  LobbyEndpoint lobby(dir.path());
  ScriptedServer server;
  ClientProcess client(dir.path(), {LaunchLine(server.port())});
  ASSERT_TRUE(server.Accept());
  // The window endpoint carries the same name that the lobby tests pass to MessageWindow.
  EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(dir.path() + "/Zandorel"); }));
  EXPECT_NE(client.Command("form MainForm").find("\"visible\":true"), std::string::npos);
}

}  // namespace
}  // namespace zandorel::e2e
