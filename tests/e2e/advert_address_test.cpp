// The real client told by the server to show a local file in its advert panel: it never loads it.
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace zandorel::e2e {
namespace {

TEST(AdvertAddress, ALoginAnswerNamingALocalFileLoadsNothing) {
  TempDir dir;
  LobbyEndpoint lobby(dir.path());
  ScriptedServer server;
  ClientProcess client(dir.path(), {LaunchLine(server.port())});
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Receive());
  server.Send(wire::from_server::Encode(wire::from_server::EnterResult{15, 1, "file:///etc/passwd"}));
  ASSERT_TRUE(Eventually([&] { return client.Command("state").find("\"LoggedIn\":true") != std::string::npos; }));
  // The second panel's page is asked for as ever; the first panel is asked for nothing.
  ASSERT_TRUE(Eventually([&] { return client.Command("browsers").find("\"panel\":2") != std::string::npos; }));
  const std::string browsers = client.Command("browsers");
  EXPECT_EQ(browsers.find("\"panel\":1"), std::string::npos) << browsers;
  EXPECT_EQ(browsers.find("passwd"), std::string::npos) << browsers;
  EXPECT_NE(client.Command("get MainForm.WebBrowser1").find("\"visible\":false"), std::string::npos);
  EXPECT_FALSE(client.WaitExit(100ms));
}

}  // namespace
}  // namespace zandorel::e2e
