// The client's command line as the lobby builds it, and the fields it refuses.
#include "launch_command.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandorel {
namespace {

// This request passes CheckLaunchFields on the direct route. Tests start from it and change one
// field.
LaunchRequest Direct() {
  LaunchRequest f;
  f.account = "alice";
  f.ticket = "1700000000.5362e27026278017e344b76befe35fa1";
  f.server = {"127.0.0.1", 4000};
  f.location = "Room 1";
  f.route = kRouteDirect;
  return f;
}

// The same request on the proxy route, with the proxy fields that route needs.
LaunchRequest ThroughProxy() {
  LaunchRequest f = Direct();
  f.route = kRouteProxy;
  f.proxy = {"127.0.0.1", 1080};
  f.proxyUser = "pu";
  f.proxyPassword = "pw secret";
  return f;
}

// The fields as the client reads them: up to each "$", ten times.
std::vector<std::string> Fields(const std::string& line) {
  // Every field, the last included, is followed by a '$'. So a ten-field line holds ten dollars
  // and nothing after the last one.
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find('$', from)) != std::string::npos; from = at + 1)
    out.push_back(line.substr(from, at - from));
  // Text after the final '$' would be a field the client never reads, and this expectation flags
  // it.
  EXPECT_EQ(from, line.size()) << "text after the last field: " << line;
  return out;
}

TEST(CommandLine, DirectRouteLeavesTheProxyFieldsEmptyButThePortANumber) {
  LaunchRequest f = Direct();
  // The proxy is set up but the route is direct. The line must still carry empty host, user and
  // password fields, and a proxy port of "0".
  f.proxy = {"10.0.0.1", 1080};  // configured but not used on this route
  f.proxyUser = "pu";
  f.proxyPassword = "pw";
  // The fields read: account, ticket, server host, server port, location, route 0, empty proxy
  // host, proxy port 0, empty user, empty password.
  EXPECT_EQ(BuildCommandLine(f), "alice$1700000000.5362e27026278017e344b76befe35fa1$127.0.0.1$4000$Room 1$0$$0$$$");
  EXPECT_EQ(Fields(BuildCommandLine(f)).size(), 10u);
}

TEST(CommandLine, ProxyRouteCarriesAllTenFields) {
  std::string line = BuildCommandLine(ThroughProxy());
  // On the proxy route the route field reads "5", and all four proxy fields are filled.
  EXPECT_EQ(Fields(line), (std::vector<std::string>{"alice", "1700000000.5362e27026278017e344b76befe35fa1",
                                                    "127.0.0.1", "4000", "Room 1", "5", "127.0.0.1", "1080", "pu",
                                                    "pw secret"}));
}

TEST(CommandLine, EmptyOptionalFieldsStillGiveTenFields) {
  LaunchRequest f = ThroughProxy();
  f.location.clear();
  f.proxyUser.clear();
  f.proxyPassword.clear();
  // Each empty field is still followed by its '$', which gives the "$$" runs and keeps ten fields.
  EXPECT_EQ(BuildCommandLine(f), "alice$1700000000.5362e27026278017e344b76befe35fa1$127.0.0.1$4000$$5$127.0.0.1$1080$$$");
}

TEST(CommandLine, LoggedFormShortensTheTicketAndHidesThePassword) {
  std::string logged = LoggableCommandLine(ThroughProxy());
  // The ticket shows as its first six characters and an ellipsis, and the password shows as three
  // stars.
  EXPECT_EQ(logged, "alice$170000…$127.0.0.1$4000$Room 1$5$127.0.0.1$1080$pu$***$");
  EXPECT_EQ(logged.find("5362e2"), std::string::npos);
  EXPECT_EQ(logged.find("pw secret"), std::string::npos);
  // Nothing to hide: no stars that would suggest a password.
  LaunchRequest f = ThroughProxy();
  f.proxyPassword.clear();
  // Index 9 is the password field. An empty password stays empty in the logged form.
  EXPECT_EQ(Fields(LoggableCommandLine(f))[9], "");
}

TEST(CommandLine, ShortenedShowsAtMostSixCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"abc", "…"}, {"abcdef", "…"}, {"abcdefg", "abcdef…"}, {"1700000000.5362e2", "170000…"}};
  // Strings of up to six characters show only the ellipsis, and the empty string stays empty. Only
  // longer strings, such as "abcdefg", keep their first six characters.
  for (const auto& [credential, shown] : cases) EXPECT_EQ(Shortened(credential), shown) << credential;
}

TEST(CommandLine, RefusesFieldsThatWouldNotReachTheClientIntact) {
  struct Case {
    const char* what;
    void (*change)(LaunchRequest&);
  };
  // Each case changes a single field of Direct, or first replaces the request with ThroughProxy,
  // so the refusal comes from that field alone.
  const Case cases[] = {
      {"empty account", [](LaunchRequest& f) { f.account.clear(); }},
      {"dollar in account shifts every field", [](LaunchRequest& f) { f.account = "al$ice"; }},
      {"space in account", [](LaunchRequest& f) { f.account = " alice"; }},
      {"non-ASCII account (two bytes in the login packet)", [](LaunchRequest& f) { f.account = "张三"; }},
      {"dollar in ticket", [](LaunchRequest& f) { f.ticket = "1$2"; }},
      {"line break in location", [](LaunchRequest& f) { f.location = "a\nb"; }},
      {"dollar in location", [](LaunchRequest& f) { f.location = "a$b"; }},
      {"empty server host", [](LaunchRequest& f) { f.server.host.clear(); }},
      {"server host with a space", [](LaunchRequest& f) { f.server.host = "127.0.0.1 x"; }},
      {"server port 0", [](LaunchRequest& f) { f.server.port = 0; }},
      {"server port past the TCP range", [](LaunchRequest& f) { f.server.port = 65536; }},
      {"route 3", [](LaunchRequest& f) { f.route = 3; }},
      {"proxy route without proxy", [](LaunchRequest& f) { f.route = kRouteProxy; }},
      {"dollar in proxy password", [](LaunchRequest& f) {
         f = ThroughProxy();
         f.proxyPassword = "a$b";
       }},
      {"proxy user past 255 bytes", [](LaunchRequest& f) {
         f = ThroughProxy();
         f.proxyUser = std::string(256, 'u');
       }},
  };
  // CheckLaunchFields gives an empty result for acceptable fields and something printable
  // otherwise. That is streamed if Direct is ever refused.
  ASSERT_FALSE(CheckLaunchFields(Direct())) << *CheckLaunchFields(Direct());
  ASSERT_FALSE(CheckLaunchFields(ThroughProxy()));
  for (const auto& c : cases) {
    LaunchRequest f = Direct();
    c.change(f);
    EXPECT_TRUE(CheckLaunchFields(f)) << c.what;
  }
}

TEST(CommandLine, AcceptsWhatTheClientReadsBack) {
  LaunchRequest f = Direct();
  f.location = "三号桌 Room 3";  // shown only, never written to the login packet
  // The highest port is accepted, while 65536 is refused in the previous test.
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
  // ParseEndpoint returns host and port, or nothing with the error filled in. Port 0, port 65536,
  // a missing host, a missing colon, a missing port and a non-digit port all fail.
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
