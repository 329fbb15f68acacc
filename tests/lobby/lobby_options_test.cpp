// The lobby stand-in's own command line.
#include "lobby_options.h"

#include <gtest/gtest.h>

namespace zandorel {
namespace {

// With no arguments the parser must still succeed and give a loopback server, the direct route and
// a validity of 600; the ticket and autostart stay unset unless given.
TEST(LobbyOptions, DefaultsStartADirectLocalTable) {
  auto p = ParseLobbyOptions({});
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_EQ(p.options->server.host, "127.0.0.1");
  EXPECT_EQ(p.options->route, kRouteDirect);
  EXPECT_EQ(p.options->validity, 600);
  EXPECT_FALSE(p.options->ticket);
  EXPECT_FALSE(p.options->autostart);
}

// The list mixes the "--name value" and "--name=value" forms. "Room 2" arrives as one argument
// despite its space, "--route=5" must come back as kRouteProxy, and the proxy's "host:port" text
// must be split so its port reads as 1080.
TEST(LobbyOptions, ReadsEveryOptionInBothSpellings) {
  auto p = ParseLobbyOptions({"--server", "127.0.0.2:4100", "--account=bob", "--secret-file", "/s", "--validity",
                              "30", "--route=5", "--proxy", "127.0.0.3:1080", "--proxy-user", "u",
                              "--proxy-password-file=/p", "--location", "Room 2", "--client", "/c", "--autostart",
                              "--log-file", "/l"});
  ASSERT_TRUE(p.options) << p.error;
  const LobbyOptions& o = *p.options;
  EXPECT_EQ(o.server.host, "127.0.0.2");
  EXPECT_EQ(o.server.port, 4100);
  EXPECT_EQ(o.account, "bob");
  EXPECT_EQ(o.secretFile, "/s");
  EXPECT_EQ(o.validity, 30);
  EXPECT_EQ(o.route, kRouteProxy);
  ASSERT_TRUE(o.proxy);
  EXPECT_EQ(o.proxy->port, 1080);
  EXPECT_EQ(o.proxyUser, "u");
  EXPECT_EQ(o.proxyPasswordFile, "/p");
  EXPECT_EQ(o.location, "Room 2");
  EXPECT_EQ(o.client, "/c");
  EXPECT_TRUE(o.autostart);
  EXPECT_EQ(o.logFile, "/l");
}

// Only the first '=' splits name from value, so the '=' inside the ticket value is kept as given.
TEST(LobbyOptions, TicketIsKeptAsGivenEvenWithEquals) {
  auto p = ParseLobbyOptions({"--ticket=1700000000.ab=cd"});
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_EQ(*p.options->ticket, "1700000000.ab=cd");
}

// Every case must give both no options and a non-empty error. The cases cover a route number it
// refuses, a missing value, a bare host as server, a port above 65535, a non-numeric proxy port, a
// zero or suffixed validity, a secret file together with a ticket, a value on the autostart
// switch, an unknown option and a loose word.
TEST(LobbyOptions, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> cases = {
      {"--route", "3"},
      {"--route"},
      {"--server", "localhost"},
      {"--server", "h:65536"},
      {"--proxy", "h:x"},
      {"--validity", "0"},
      {"--validity", "10s"},
      {"--secret-file", "/s", "--ticket", "t"},
      {"--autostart=yes"},
      {"--password", "x"},
      {"alice"},
  };
  for (const auto& args : cases) {
    auto p = ParseLobbyOptions(args);
    // args[0] labels the failing case in the test output.
    EXPECT_FALSE(p.options) << args[0];
    EXPECT_FALSE(p.error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace zandorel
