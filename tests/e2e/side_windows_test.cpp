// The player card against the real server: the pointer on a bot's head shows the profile the
// server sent for it, and the own head the player's account record.
#include <gtest/gtest.h>

#include "table_client.h"

namespace zandorel::e2e {
namespace {

std::vector<std::string> CardValues(ClientProcess& client) {
  std::vector<std::string> out;
  for (int i = 0; i < 9; ++i) out.push_back(Field(client.Command("get Information.Inf " + std::to_string(i)), "caption"));
  return out;
}

TEST(PlayerCardEndToEnd, ShowsWhatTheServerSentForEachSeat) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--bot-delay", "0.2"});
  ASSERT_GT(server.port(), 0);
  LobbyEndpoint lobby(dir.path());
  ClientProcess client(dir.path(), {LaunchLine(server.port(), "alice", TicketFor("alice", 600))});
  ASSERT_TRUE(Eventually([&] { return Number(client.Command("state"), "OccupiedSeats") == 3; }, 20s));

  // Alice sits first (seat mask 1); the bots take the seats to her left and right.
  client.Command("mousemove MainForm.Tou 1");
  ASSERT_NE(client.Command("form Information").find("\"visible\":true"), std::string::npos);
  EXPECT_EQ(CardValues(client), (std::vector<std::string>{"\"机器人乙\"", "\"女\"", "\"本地\"", "\"0\"", "\"100\"",
                                                          "\"1\"", "\"0\"", "\"0\"", "\"0\""}));
  // Another head while the card is up changes nothing; the table takes it down.
  client.Command("mousemove MainForm.Tou 2");
  EXPECT_EQ(CardValues(client)[0], "\"机器人乙\"");
  client.Command("mousemove MainForm.Pic1");
  EXPECT_NE(client.Command("form Information").find("\"visible\":false"), std::string::npos);

  client.Command("mousemove MainForm.Tou 2");
  EXPECT_EQ(CardValues(client)[0], "\"机器人丙\"");
  EXPECT_EQ(CardValues(client)[1], "\"男\"");
  client.Command("mousemove MainForm.imgDilan");

  // The own head: a new account, logged in once, 100 credit.
  client.Command("mousemove MainForm.Tou 0");
  EXPECT_EQ(CardValues(client), (std::vector<std::string>{"\"alice\"", "\"男\"", "\"\"", "\"0\"", "\"100\"", "\"1\"",
                                                          "\"0\"", "\"0\"", "\"0\""}));
}

}  // namespace
}  // namespace zandorel::e2e
