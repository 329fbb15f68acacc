// The SOCKS5 handshake on virtual time: the bytes each step writes, how replies are judged (also a
// byte at a time), each failure with its message and where it leaves the table, and the time limit
// of the TCP connection to the proxy.
#include <gtest/gtest.h>

#include "link/proxy.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string ProxyLine(const std::string& serverHost = "127.0.0.1", int serverPort = 4000, const std::string& user = "",
                      const std::string& password = "") {
  return "alice$t1$" + serverHost + "$" + std::to_string(serverPort) + "$东区一号桌$5$10.1.2.3$1080$" + user + "$" +
         password + "$";
}

// SOCKS5 greeting: version 5, two methods offered, 0 (none) and 2 (user and password).
const Bytes kGreeting = {5, 2, 0, 2};
// A successful route reply: version 5, status 0, reserved byte, address type 1 and a four-byte
// IPv4 address, then port 0x1F90, which is 8080.
const Bytes kRouteOpen = {5, 0, 0, 1, 10, 9, 8, 7, 0x1F, 0x90};

// A table started on the proxy route whose TCP connection to the proxy is up.
struct ProxyTable : FakeTable {
  // started records whether Start accepted the line, so a test can assert it.
  explicit ProxyTable(const std::string& line = ProxyLine()) { started = Start(line); }
  bool started = false;
  Bytes LastSent() const { return socket.sent.empty() ? Bytes{} : socket.sent.back(); }
  // With oneByOne every byte is a separate delivery, to exercise how replies are put together from
  // fragments.
  void DeliverBytes(const Bytes& b, bool oneByOne = false) {
    if (!oneByOne) return Deliver(b);
    for (std::uint8_t x : b) Deliver(Bytes{x});
  }
};

TEST(ProxyHandshake, WritesEachRequestByteForByteAndOpensTheRoute) {
  struct Case {
    const char* name;
    std::string line;
    std::uint8_t method;
    Bytes authentication;  // empty: none expected
    Bytes connect;
  };
  const Case cases[] = {
      {"no authentication even with a user configured", ProxyLine("127.0.0.1", 4000, "bob", "pw"), 0, {},
       {5, 1, 0, 1, 127, 0, 0, 1, 15, 160}},
      {"user and password", ProxyLine("192.168.10.200", 4000, "bob", "s3cret"), 2,
       {1, 3, 'b', 'o', 'b', 6, 's', '3', 'c', 'r', 'e', 't'}, {5, 1, 0, 1, 192, 168, 10, 200, 15, 160}},
      {"empty user and password", ProxyLine(), 2, {1, 0, 0}, {5, 1, 0, 1, 127, 0, 0, 1, 15, 160}},
      {"a double-byte character leaves its byte 0", ProxyLine("127.0.0.1", 4000, "张a", "€"), 2,
       {1, 2, 0, 'a', 1, 0x80}, {5, 1, 0, 1, 127, 0, 0, 1, 15, 160}},
      {"port 6000", ProxyLine("127.0.0.1", 6000), 0, {}, {5, 1, 0, 1, 127, 0, 0, 1, 23, 112}},
      {"port above 32767", ProxyLine("127.0.0.1", 40000), 0, {}, {5, 1, 0, 1, 127, 0, 0, 1, 156, 64}},
      {"host name", ProxyLine("game.example"), 0, {}, {5, 1, 0, 1, 0, 0, 0, 0, 15, 160}},
      {"parts out of range or missing", ProxyLine("1.256.x"), 0, {}, {5, 1, 0, 1, 1, 0, 0, 0, 15, 160}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProxyTable t(k.line);
    ASSERT_TRUE(t.started);
    EXPECT_EQ(t.socket.host, "10.1.2.3");
    EXPECT_EQ(t.socket.port, 1080);
    ASSERT_EQ(t.socket.sent, std::vector<Bytes>{kGreeting});
    EXPECT_FALSE(t.c.st.link.LinkReady);
    EXPECT_TRUE(t.c.st.link.LoginPending);
    EXPECT_TRUE(t.c.st.link.TaskArmed[LinkWatchTask]);
    // The message pump stays off until the route is open.
    EXPECT_FALSE(t.c.forms.main.TimerBong.enabled) << "the pump waits for the route";

    t.DeliverBytes({5, k.method});
    if (!k.authentication.empty()) {
      EXPECT_EQ(t.LastSent(), k.authentication);
      t.DeliverBytes({1, 0});
    }
    EXPECT_EQ(t.LastSent(), k.connect);
    t.DeliverBytes(kRouteOpen);
    // Greeting, optional authentication, connect request, then the login packet: three or four
    // writes.
    ASSERT_EQ(t.socket.sent.size(), k.authentication.empty() ? 3u : 4u);
    EXPECT_EQ(t.SentPackets().back().MessageType(), msg::EnterTable);
    EXPECT_EQ(t.socket.sent.back(), Bytes(t.c.st.link.LoginPacket.bytes.begin(), t.c.st.link.LoginPacket.bytes.end()));
    EXPECT_TRUE(t.c.st.link.LinkReady);
    EXPECT_TRUE(t.c.forms.main.TimerBong.enabled);
    EXPECT_EQ(t.windows.Posts().back(), kMsgLinkUp);
    EXPECT_EQ(t.c.forms.main.Sysmsg[0].items, std::vector<std::string>{"连接代理服务器成功！"});
    EXPECT_EQ(t.c.st.proxy.ProxyStep, proxy_step::AwaitRoute);
    EXPECT_TRUE(t.dialogs.shown.empty());
  }
}

TEST(ProxyHandshake, RepliesArrivingInPiecesAreJudgedOnlyWhenWhole) {
  // The method choice, the authentication result and the route reply one byte at a time, then the
  // server's first packet: none of the reply may be taken for it.
  ProxyTable t(ProxyLine("127.0.0.1", 4000, "bob", "pw"));
  t.DeliverBytes({5});
  EXPECT_EQ(t.socket.sent.size(), 1u) << "half a method choice decides nothing";
  EXPECT_TRUE(t.dialogs.shown.empty());
  t.DeliverBytes({2});
  EXPECT_EQ(t.LastSent(), (Bytes{1, 3, 'b', 'o', 'b', 2, 'p', 'w'}));
  t.DeliverBytes({1, 0}, true);
  EXPECT_EQ(t.LastSent().size(), 10u);
  for (std::size_t i = 0; i + 1 < kRouteOpen.size(); ++i) {
    t.DeliverBytes({kRouteOpen[i]});
    EXPECT_FALSE(t.c.st.link.LinkReady) << "after byte " << i;
  }
  t.DeliverBytes({kRouteOpen.back()});
  EXPECT_TRUE(t.c.st.link.LinkReady);
  EXPECT_EQ(t.c.st.rings.ReceiveWrite, 0u);

  const Packet welcome = [] {
    Packet p = MakeEnterResult(1);
    p.SetStamp({9, 0});
    return p;
  }();
  t.Deliver(welcome);
  t.Advance(200);
  EXPECT_TRUE(t.c.st.link.LoggedIn);
  EXPECT_EQ(t.c.st.link.SessionStamp, (std::array<std::uint8_t, 2>{9, 0}));

  // A route reply with a domain or IPv6 address is as long as its address makes it.
  for (const Bytes& reply : {Bytes{5, 0, 0, 3, 4, 'h', 'o', 's', 't', 0, 80}, [] {
         Bytes v6{5, 0, 0, 4};
         v6.resize(22, 0);
         return v6;
       }()}) {
    ProxyTable d;
    d.DeliverBytes({5, 0});
    for (std::size_t i = 0; i + 1 < reply.size(); ++i) d.DeliverBytes({reply[i]});
    EXPECT_FALSE(d.c.st.link.LinkReady);
    d.DeliverBytes({reply.back()});
    EXPECT_TRUE(d.c.st.link.LinkReady);
  }
}

TEST(ProxyHandshake, EachRefusalShowsItsMessageAndLeavesTheSocketClosed) {
  struct Case {
    const char* name;
    std::vector<Bytes> before;
    Bytes refusal;
    const char* message;
  };
  // Method 0xFF, version 4 and an unoffered method fail the request; an authentication status 1 or
  // version 5 fails the user check; route status 5, version 4 or address type 9 fail the route.
  const Case cases[] = {
      {"no acceptable method", {}, {5, 0xFF}, "请求代理失败！"},
      {"another version", {}, {4, 0}, "请求代理失败！"},
      {"a method not offered", {}, {5, 1}, "请求代理失败！"},
      {"user refused", {{5, 2}}, {1, 1}, "代理服务器用户验证失败！"},
      {"authentication of another version", {{5, 2}}, {5, 0}, "代理服务器用户验证失败！"},
      {"connection refused by the server", {{5, 0}}, {5, 5, 0, 1, 0, 0, 0, 0, 0, 0}, "通过代理连接主站失败！"},
      {"route reply of another version", {{5, 0}}, {4, 0}, "通过代理连接主站失败！"},
      {"unknown address type", {{5, 0}}, {5, 0, 0, 9, 0, 0, 0, 0, 0, 0}, "通过代理连接主站失败！"},
  };
  // Each refusal shows one dialog with its message and closes the socket; nothing else follows
  // over the next 10000 ms, neither a restore nor a second dialog.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProxyTable t;
    for (const Bytes& b : k.before) t.DeliverBytes(b);
    const std::size_t sentBefore = t.socket.sent.size();
    t.DeliverBytes(k.refusal);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].first, k.message);
    EXPECT_EQ(t.socket.state, sock::Closed);
    EXPECT_EQ(t.socket.sent.size(), sentBefore) << "nothing more is sent";
    // Nothing follows at start-up: the table stays, the pump stays off, the lobby is left alone.
    const int restores = t.windows.Restores();
    EXPECT_FALSE(t.AdvanceUntilEnd(10000));
    EXPECT_FALSE(t.c.forms.main.TimerBong.enabled);
    EXPECT_FALSE(t.c.forms.main.minimized);
    EXPECT_EQ(t.windows.Restores(), restores);
    EXPECT_EQ(t.dialogs.shown.size(), 1u);
  }

  // A proxy that fills the reply buffer without ever answering ends the client.
  ProxyTable flood;
  // 1024 bytes in a single delivery end the client with ProgramEnded instead of showing a dialog.
  EXPECT_THROW(flood.Deliver(Bytes(1024, 5)), ProgramEnded);
}

TEST(ProxyConnection, AProxyOutOfReachIsGivenUpAfterTenSecondsAtMost) {
  struct Case {
    const char* name;
    std::optional<int> connectDelayMs;
    bool succeeds;
    std::int64_t endsBy;
  };
  // Refused after 5 ms it is over within 100 ms; with no answer it waits the full limit plus at
  // most one poll; an answer 200 ms before the limit still counts.
  const Case cases[] = {
      {"refused at once", 5, false, 100},
      {"never answers", std::nullopt, true, kProxyConnectLimitMs + kProxyConnectPollMs},
      {"answers just in time", kProxyConnectLimitMs - 200, true, kProxyConnectLimitMs},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FakeTable t;
    t.connectDelayMs = k.connectDelayMs;
    t.socket.connectSucceeds = k.succeeds;
    ASSERT_TRUE(t.Start(ProxyLine()));
    EXPECT_LE(t.now, k.endsBy);
    EXPECT_FALSE(t.c.st.proxy.ProxyConnectWaiting);
    // Only a connect that both succeeds and answers within the limit is reached; the refused case
    // has a delay but does not succeed.
    const bool reached = k.connectDelayMs && *k.connectDelayMs < kProxyConnectLimitMs && k.succeeds;
    if (reached) {
      EXPECT_EQ(t.socket.sent, std::vector<Bytes>{kGreeting});
      EXPECT_TRUE(t.dialogs.shown.empty());
      continue;
    }
    // A refusal may end at any time, but giving up on silence must not come before the full limit.
    EXPECT_GE(t.now, k.connectDelayMs ? 0 : kProxyConnectLimitMs);
    EXPECT_TRUE(t.socket.sent.empty());
    EXPECT_EQ(t.socket.state, sock::Closed);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].first, "请求代理失败！");
    // A failed proxy connection clears the pending login and disarms the link watch.
    EXPECT_FALSE(t.c.st.link.LoginPending);
    EXPECT_FALSE(t.c.st.link.TaskArmed[LinkWatchTask]);
  }

  // The lobby sends the table away while the proxy is still waited for: the wait ends, silently.
  FakeTable left;
  left.connectDelayMs.reset();
  // A leave at 2000 ms ends the wait before 2100 ms, with no dialog and nothing sent.
  left.At(2000, [&] { left.Message(kMsgLeave); });
  ASSERT_TRUE(left.Start(ProxyLine()));
  EXPECT_LT(left.now, 2100);
  EXPECT_TRUE(left.dialogs.shown.empty());
  EXPECT_TRUE(left.socket.sent.empty());
}

}  // namespace
}  // namespace zandorel::testing
