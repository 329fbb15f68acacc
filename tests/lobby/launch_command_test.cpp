// The client's command line as the lobby builds it, and the fields it refuses.
#include "launch_command.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandorel {
namespace {

LaunchFields Direct() {
  LaunchFields f;
  f.account = "alice";
  f.ticket = "1700000000.5362e27026278017e344b76befe35fa1";
  f.server = {"127.0.0.1", 4000};
  f.location = "Room 1";
  f.route = kRouteDirect;
  return f;
}

LaunchFields ThroughProxy() {
  LaunchFields f = Direct();
  f.route = kRouteProxy;
  f.proxy = {"127.0.0.1", 1080};
  f.proxyUser = "pu";
  f.proxyPassword = "pw secret";
  return f;
}

// The fields as the client reads them: up to each "$", ten times.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find('$', from)) != std::string::npos; from = at + 1)
    out.push_back(line.substr(from, at - from));
  EXPECT_EQ(from, line.size()) << "text after the last field: " << line;
  return out;
}

TEST(CommandLine, DirectRouteLeavesTheProxyFieldsEmptyButThePortANumber) {
  LaunchFields f = Direct();
  f.proxy = {"10.0.0.1", 1080};  // configured but not used on this route
  f.proxyUser = "pu";
  f.proxyPassword = "pw";
  EXPECT_EQ(BuildCommandLine(f), "alice$1700000000.5362e27026278017e344b76befe35fa1$127.0.0.1$4000$Room 1$0$$0$$$");
  EXPECT_EQ(Fields(BuildCommandLine(f)).size(), 10u);
}

TEST(CommandLine, ProxyRouteCarriesAllTenFields) {
  std::string line = BuildCommandLine(ThroughProxy());
  EXPECT_EQ(Fields(line), (std::vector<std::string>{"alice", "1700000000.5362e27026278017e344b76befe35fa1",
                                                    "127.0.0.1", "4000", "Room 1", "5", "127.0.0.1", "1080", "pu",
                                                    "pw secret"}));
}

TEST(CommandLine, EmptyOptionalFieldsStillGiveTenFields) {
  LaunchFields f = ThroughProxy();
  f.location.clear();
  f.proxyUser.clear();
  f.proxyPassword.clear();
  EXPECT_EQ(BuildCommandLine(f), "alice$1700000000.5362e27026278017e344b76befe35fa1$127.0.0.1$4000$$5$127.0.0.1$1080$$$");
}

TEST(CommandLine, LoggedFormShortensTheTicketAndHidesThePassword) {
  std::string logged = LoggableCommandLine(ThroughProxy());
  EXPECT_EQ(logged, "alice$170000…$127.0.0.1$4000$Room 1$5$127.0.0.1$1080$pu$***$");
  EXPECT_EQ(logged.find("5362e2"), std::string::npos);
  EXPECT_EQ(logged.find("pw secret"), std::string::npos);
  // Nothing to hide: no stars that would suggest a password.
  LaunchFields f = ThroughProxy();
  f.proxyPassword.clear();
  EXPECT_EQ(Fields(LoggableCommandLine(f))[9], "");
}

TEST(CommandLine, ShortenedShowsAtMostSixCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"abc", "…"}, {"abcdef", "…"}, {"abcdefg", "abcdef…"}, {"1700000000.5362e2", "170000…"}};
  for (const auto& [credential, shown] : cases) EXPECT_EQ(Shortened(credential), shown) << credential;
}

TEST(CommandLine, RefusesFieldsThatWouldNotReachTheClientIntact) {
  struct Case {
    const char* what;
    void (*change)(LaunchFields&);
  };
  const Case cases[] = {
      {"empty account", [](LaunchFields& f) { f.account.clear(); }},
      {"dollar in account shifts every field", [](LaunchFields& f) { f.account = "al$ice"; }},
      {"space in account", [](LaunchFields& f) { f.account = " alice"; }},
      {"non-ASCII account (two bytes in the login packet)", [](LaunchFields& f) { f.account = "张三"; }},
      {"dollar in ticket", [](LaunchFields& f) { f.ticket = "1$2"; }},
      {"line break in location", [](LaunchFields& f) { f.location = "a\nb"; }},
      {"dollar in location", [](LaunchFields& f) { f.location = "a$b"; }},
      {"empty server host", [](LaunchFields& f) { f.server.host.clear(); }},
      {"server host with a space", [](LaunchFields& f) { f.server.host = "127.0.0.1 x"; }},
      {"server port 0", [](LaunchFields& f) { f.server.port = 0; }},
      {"server port past the TCP range", [](LaunchFields& f) { f.server.port = 65536; }},
      {"route 3", [](LaunchFields& f) { f.route = 3; }},
      {"proxy route without proxy", [](LaunchFields& f) { f.route = kRouteProxy; }},
      {"dollar in proxy password", [](LaunchFields& f) {
         f = ThroughProxy();
         f.proxyPassword = "a$b";
       }},
      {"proxy user past 255 bytes", [](LaunchFields& f) {
         f = ThroughProxy();
         f.proxyUser = std::string(256, 'u');
       }},
  };
  ASSERT_FALSE(CheckLaunchFields(Direct())) << *CheckLaunchFields(Direct());
  ASSERT_FALSE(CheckLaunchFields(ThroughProxy()));
  for (const auto& c : cases) {
    LaunchFields f = Direct();
    c.change(f);
    EXPECT_TRUE(CheckLaunchFields(f)) << c.what;
  }
}

TEST(CommandLine, AcceptsWhatTheClientReadsBack) {
  LaunchFields f = Direct();
  f.location = "三号桌 Room 3";  // shown only, never written to the login packet
  f.server.port = kHighestPort;
  f.ticket.clear();             // a ticket given empty is passed on as it is
  EXPECT_FALSE(CheckLaunchFields(f));
}

TEST(Endpoint, Parses) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"127.0.0.1:4000", true, "127.0.0.1", 4000}, {"localhost:1", true, "localhost", 1},
      {"h:40000", true, "h", 40000},              {"h:65536", false, "", 0},
      {"h:0", false, "", 0},                       {"h:", false, "", 0},
      {":4000", false, "", 0},                     {"4000", false, "", 0},
      {"h:40x0", false, "", 0},                    {"h:-1", false, "", 0},
  };
  for (const auto& c : cases) {
    std::string error;
    auto e = ParseEndpoint(c.text, &error);
    ASSERT_EQ(e.has_value(), c.ok) << c.text;
    if (e) {
      EXPECT_EQ(e->host, c.host);
      EXPECT_EQ(e->port, c.port);
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

}  // namespace
}  // namespace zandorel
