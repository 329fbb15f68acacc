// Reconnecting after a drop during a round, on virtual time: the hidden window's countdown, an
// attempt every three seconds with the re-login that names the last packet seen, the answer both
// ways, giving up after 21 attempts, and the proxy route inside an attempt.
#include <gtest/gtest.h>

#include "link/proxy.h"
#include "link/reconnect.h"
#include "session/connect.h"
#include "wire/from_client.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Stamp = std::array<std::uint8_t, 2>;

Packet Stamped(Packet p, Stamp s) {
  p.SetStamp(s);
  return p;
}
Packet ReloginAnswer(bool accepted) {
  return Stamped(wire::from_server::Encode(wire::from_server::ReconnectResult{accepted}), {0xEE, 0xEE});
}
// A packet of no type the table acts on: it only moves the stamp.
Packet Filler(Stamp s) {
  Packet p;
  p.SetMessageType(0x7E);
  return Stamped(p, s);
}

const Stamp kLastSeen = {0x34, 0x12};
const Bytes kRouteOpen = {5, 0, 0, 1, 127, 0, 0, 1, 0, 80};

// A table logged in and in a round, on the direct route or through the proxy; Drop() breaks the
// link and lets the link watch notice it.
struct InRound : FakeTable {
  explicit InRound(int route = 0) {
    const std::string line = route == 0 ? LaunchLine() : "alice$t1$127.0.0.1$4000$东区一号桌$5$127.0.0.1$1080$$$";
    started = Start(line);
    if (route != 0) {
      Deliver(Bytes{5, 0});
      Deliver(kRouteOpen);
    }
    Advance(250);
    Deliver(Stamped(MakeEnterResult(1), kLastSeen));
    Advance(200);
    // What the deal does to the link: a round is on and the keep-alive rests.
    c.st.round.RoundInProgress = true;
    c.forms.main.TimerKeepAlive.enabled = false;
    login = c.st.link.LoginPacket;
    // Every tick of the attempt timer, with its time.
    c.timers["TimerCount"] = [this, tick = c.timers["TimerCount"]] {
      ticks.push_back(now);
      tick();
    };
  }
  // The link breaks; returns once the link watch has noticed.
  void Drop() {
    socket.state = sock::Closed;
    for (int i = 0; i < 200 && !c.forms.frmReconnect.loaded; ++i) Step();
    dropNoticed = now;
    connectsAtDrop = socket.connects;
    ticks.clear();
  }
  // Lets time pass up to the n-th tick of the attempt timer since the drop.
  void AdvanceToTick(std::size_t n) {
    for (int ms = 0; ticks.size() < n; ++ms) {
      if (ms > 100000) return ADD_FAILURE() << "no tick " << n;
      Step();
    }
  }
  int ConnectsSinceDrop() const { return socket.connects - connectsAtDrop; }

  std::vector<std::int64_t> ticks;
  bool started = false;
  Packet login;
  std::int64_t dropNoticed = 0;
  int connectsAtDrop = 0;
};

TEST(Reconnect, ADropInARoundLogsInAgainEveryThreeSecondsWithTheLastStamp) {
  InRound t;
  ASSERT_TRUE(t.started);
  ASSERT_TRUE(t.c.st.link.LoggedIn);
  t.socket.connectSucceeds = false;
  t.Drop();
  FrmReconnect& f = t.c.forms.frmReconnect;
  EXPECT_TRUE(f.loaded);
  EXPECT_FALSE(f.visible);
  EXPECT_FALSE(t.c.st.link.LoggedIn);
  EXPECT_TRUE(t.dialogs.shown.empty()) << "the player is not asked";
  t.Advance(2);
  EXPECT_EQ(f.lbTime.caption, "0 秒后自动重连");
  EXPECT_FALSE(f.TimerReconnect.enabled);
  EXPECT_TRUE(f.TimerCount.enabled);
  EXPECT_EQ(f.pbReconnect.width, 65);
  EXPECT_EQ(f.pbCancel.picture, t.c.st.pictures.WindowButtonPictureIds[2]);

  for (std::size_t n = 1; n <= 5; ++n) {
    t.AdvanceToTick(n);
    EXPECT_NEAR(double(t.ticks.back() - t.dropNoticed), 3000.0 * double(n), 2.0);
    EXPECT_EQ(t.ConnectsSinceDrop(), int(n));
    EXPECT_EQ(t.c.st.reconnect.ReconnectAttempts, int(n));
    EXPECT_EQ(t.c.forms.main.Sysmsg[0].items, std::vector<std::string>{"正在重新连接服务器..."});
    EXPECT_TRUE(t.c.forms.main.Sysmsg[1].items.empty());
    // One socket: each attempt closes it before connecting again.
    ASSERT_GE(t.socket.events.size(), 2u);
    EXPECT_EQ(t.socket.events[t.socket.events.size() - 2], "close");
    EXPECT_EQ(t.socket.events.back(), "connect");
  }

  // The network is back for the sixth attempt.
  t.Advance(100);
  EXPECT_EQ(t.socket.state, sock::Error) << "the fifth attempt failed too";
  t.socket.connectSucceeds = true;
  const std::size_t sentBefore = t.socket.sent.size();
  t.AdvanceToTick(6);
  t.Advance(300);
  ASSERT_EQ(t.socket.sent.size(), sentBefore + 1);
  const Packet relogin = t.SentPackets().back();
  EXPECT_EQ(relogin.MessageType(), msg::ReconnectRequest);
  EXPECT_EQ(relogin.Stamp(), kLastSeen);
  Packet expected = t.login;
  expected.SetMessageType(msg::ReconnectRequest);
  expected.SetStamp(kLastSeen);
  EXPECT_EQ(relogin.bytes, expected.bytes) << "account and ticket as in the first login, byte 6 still 0";
  EXPECT_TRUE(t.c.st.link.LoginPending);
  EXPECT_TRUE(f.loaded);
  t.AdvanceToTick(7);
  EXPECT_FALSE(f.loaded) << "the next tick sees the link up";
  EXPECT_FALSE(f.TimerCount.enabled);
  EXPECT_EQ(t.c.st.reconnect.ReconnectAttempts, 6);

  t.Deliver(ReloginAnswer(true));
  t.Advance(200);
  EXPECT_TRUE(t.c.st.link.LoggedIn);
  EXPECT_TRUE(t.c.st.link.Reconnected);
  EXPECT_EQ(t.c.forms.main.Sysmsg[0].items, std::vector<std::string>{"正在重连服务器，请等待...！"});
  EXPECT_EQ(t.c.st.link.SessionStamp, kLastSeen) << "the answer carries no stamp of the stay";
  t.Deliver(Filler({0x35, 0x12}));
  t.Advance(200);
  EXPECT_EQ(t.c.st.link.SessionStamp, (Stamp{0x35, 0x12})) << "the replay goes on from there";

  // A second drop starts over with fresh counters.
  t.Drop();
  EXPECT_TRUE(f.loaded);
  EXPECT_EQ(t.c.st.reconnect.ReconnectAttempts, 0);
}

TEST(Reconnect, TwentyOneAttemptsWithoutALinkEndTheClient) {
  InRound t;
  t.socket.connectSucceeds = false;
  const int restores = t.windows.Restores();
  t.Drop();
  EXPECT_TRUE(t.AdvanceUntilEnd(70000));
  EXPECT_EQ(t.ConnectsSinceDrop(), 21);
  ASSERT_EQ(t.ticks.size(), 22u) << "the tick after the 21st attempt gives up";
  EXPECT_NEAR(double(t.ticks.back() - t.dropNoticed), 66000.0, 2.0);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].first, "重连失败，请检查您的网络！");
  EXPECT_EQ(t.windows.Restores(), restores + 1);
}

TEST(Reconnect, ARefusedReloginEndsTheClient) {
  InRound t;
  t.Drop();
  t.AdvanceToTick(1);
  t.Advance(300);
  ASSERT_EQ(t.SentPackets().back().MessageType(), msg::ReconnectRequest);
  const int restores = t.windows.Restores();
  t.Deliver(ReloginAnswer(false));
  EXPECT_TRUE(t.AdvanceUntilEnd(200));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].first, "重连服务器失败，退出后请重新入座！");
  EXPECT_EQ(t.windows.Restores(), restores + 1);
}

TEST(Reconnect, APacketCutByTheDropDoesNotShiftThePacketsAfterIt) {
  InRound t;
  const Packet torn = Filler({0x35, 0x12});
  t.Deliver(Bytes(torn.bytes.begin(), torn.bytes.begin() + 100));
  t.Drop();
  t.AdvanceToTick(1);
  t.Advance(300);
  // The server replays from the stamp, the cut packet whole among the rest.
  t.Deliver(ReloginAnswer(true));
  t.Deliver(torn);
  t.Advance(400);
  EXPECT_TRUE(t.c.st.link.LoggedIn);
  EXPECT_EQ(t.c.st.link.SessionStamp, (Stamp{0x35, 0x12}));
}

TEST(Reconnect, ThroughTheProxyTheRouteMustOpenBeforeTheAttemptsEnd) {
  InRound t(kRouteProxy);
  ASSERT_TRUE(t.c.st.link.LoggedIn);
  t.Drop();
  t.AdvanceToTick(1);
  t.Advance(100);
  EXPECT_EQ(t.socket.host, "127.0.0.1");
  EXPECT_EQ(t.socket.port, 1080);
  EXPECT_EQ(t.socket.sent.back(), (Bytes{5, 2, 0, 2}));
  EXPECT_FALSE(t.c.st.link.LinkReady);
  // Something queued meanwhile waits for the route: the proxy must see only the handshake.
  QueuePacket(t.c, wire::from_client::Encode(wire::from_client::KeepAlive{t.c.st.OwnMask()}));
  t.Advance(500);
  EXPECT_EQ(t.socket.sent.back(), (Bytes{5, 2, 0, 2}));

  // A proxy that does not answer: the next tick starts over on a fresh connection.
  t.AdvanceToTick(2);
  t.Advance(100);
  EXPECT_EQ(t.ConnectsSinceDrop(), 2);
  EXPECT_TRUE(t.c.forms.frmReconnect.loaded);
  const std::size_t greetingAt = t.socket.sent.size();
  t.Deliver(Bytes{5, 0});
  t.Deliver(kRouteOpen);
  t.Advance(200);
  const auto sent = t.SentPackets();
  ASSERT_EQ(t.socket.sent.size(), greetingAt + 3);
  EXPECT_EQ(t.socket.sent[greetingAt].size(), 10u) << "the connect request";
  EXPECT_EQ(sent[greetingAt + 1].MessageType(), msg::ReconnectRequest);
  EXPECT_EQ(sent[greetingAt + 1].Stamp(), kLastSeen);
  EXPECT_EQ(sent[greetingAt + 2].MessageType(), msg::KeepAlive);
  t.AdvanceToTick(3);
  EXPECT_FALSE(t.c.forms.frmReconnect.loaded);
  t.Deliver(ReloginAnswer(true));
  t.Advance(200);
  ASSERT_TRUE(t.c.st.link.Reconnected);

  // Leaving and coming back on the lobby's word is a new stay: the ordinary login, not the re-login.
  t.Message(kMsgLeave);
  t.Message(kMsgRejoin);
  t.Deliver(Bytes{5, 0});
  t.Deliver(kRouteOpen);
  const Packet again = t.SentPackets().back();
  EXPECT_EQ(again.MessageType(), msg::EnterTable);
  EXPECT_EQ(again.bytes, t.login.bytes);
}

TEST(Reconnect, AProxyThatNeverAcceptsIsWaitedForOnceAtATime) {
  InRound t(kRouteProxy);
  t.connectDelayMs.reset();
  t.Drop();
  EXPECT_TRUE(t.AdvanceUntilEnd(70000));
  // Each wait lasts ten seconds and swallows the ticks that fall into it; they still count.
  EXPECT_EQ(t.c.st.reconnect.ReconnectAttempts, 21);
  EXPECT_EQ(t.ticks.size(), 22u);
  EXPECT_EQ(t.ConnectsSinceDrop(), 6);
  EXPECT_NEAR(double(t.ticks.back() - t.dropNoticed), 66000.0, 2.0);
  ASSERT_EQ(t.dialogs.shown.size(), 1u) << "no proxy message per attempt";
  EXPECT_EQ(t.dialogs.shown[0].first, "重连失败，请检查您的网络！");
}

}  // namespace
}  // namespace zandorel::testing
