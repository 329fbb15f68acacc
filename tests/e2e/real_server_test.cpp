// The real client against the real reference server, with a ticket made as a lobby makes it.
#include <gtest/gtest.h>

#include "server_process.h"

namespace zandorel::e2e {
namespace {

TEST(RealServer, AcceptsTheLobbysTicketAndSeatsThePlayerWithBots) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--turn-seconds", "12", "--bot-delay", "0.2"});
  ASSERT_GT(server.port(), 0);
  LobbyEndpoint lobby(dir.path());
  // The ticket expires 600 s from now and is signed with the secret the server was given.
  ClientProcess client(dir.path(), {LaunchLine(server.port(), "alice", TicketFor("alice", 600))});
  EXPECT_TRUE(Eventually([&] { return client.Command("state").find("\"LoggedIn\":true") != std::string::npos; }));
  // The server's turn-seconds option reaches the client as TurnSeconds.
  EXPECT_NE(client.Command("state").find("\"TurnSeconds\":12"), std::string::npos);
  EXPECT_NE(client.Command("get MainForm.Sysmsg 0").find("连接服务器成功！"), std::string::npos);
  EXPECT_FALSE(client.WaitExit(1s)) << "seat messages from the server must not end the client";
}

TEST(RealServer, RefusesAnExpiredTicket) {
  TempDir dir;
  ServerProcess server(dir.path(), {});
  ASSERT_GT(server.port(), 0);
  LobbyEndpoint lobby(dir.path());
  // The ticket expired 10 s ago, so the server refuses it and the client exits with status 0.
  ClientProcess client(dir.path(), {LaunchLine(server.port(), "alice", TicketFor("alice", -10))});
  EXPECT_EQ(client.WaitExit(), std::optional<int>(0));
  ASSERT_FALSE(lobby.Posts().empty());
  EXPECT_EQ(lobby.Posts().back(), 22u) << "the refusal is reported to the lobby before the end";
}

}  // namespace
}  // namespace zandorel::e2e
