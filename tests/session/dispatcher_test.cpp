// The dispatcher, the stamp rule and the answer to the login.
#include <gtest/gtest.h>

#include "session/dispatcher.h"
#include "session/transport.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

class LoginAnswer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Start());
    t.Advance(250);
    t.windows.log.clear();
  }
  // Delivers one packet and gives the pump time to dispatch it; true when the program ended.
  bool Receive(const Packet& p) {
    t.Deliver(p);
    return t.AdvanceUntilEnd(150);
  }
  FakeTable t;
};

TEST_F(LoginAnswer, AcceptedLogsInWithTheServersTurnTime) {
  EXPECT_FALSE(Receive(MakeEnterResult(1, 15, "http://ads.test/a")));
  const MainForm& m = t.c.forms.main;
  EXPECT_TRUE(t.c.st.link.LoggedIn);
  EXPECT_FALSE(t.c.st.link.LoginPending);
  EXPECT_EQ(t.c.st.round.TurnSeconds, 15);
  EXPECT_TRUE(m.TimerKeepAlive.enabled);
  EXPECT_EQ(m.Sysmsg[0].items, std::vector<std::string>{"连接服务器成功！"});
  EXPECT_EQ(m.Sysmsg[1].items, std::vector<std::string>{"欢迎进入http://site.test"});
  EXPECT_EQ(t.windows.Posts(), std::vector<std::uint32_t>{771});
  ASSERT_EQ(t.browser.navigations.size(), 2u);
  EXPECT_EQ(t.browser.navigations[0], std::make_pair(1, std::string("http://ads.test/a")));
  EXPECT_EQ(t.browser.navigations[1], std::make_pair(2, std::string("http://site.test/ad/adkvo.php")));
  EXPECT_TRUE(m.WebBrowser1.visible);
  EXPECT_TRUE(m.WebBrowser2.visible);
}

TEST_F(LoginAnswer, EmptyAdvertLeavesThePanelAloneAndHiddenByKeyShortensTheTurn) {
  t.c.st.link.HiddenByKey = true;
  EXPECT_FALSE(Receive(MakeEnterResult(1, 15)));
  EXPECT_EQ(t.c.st.round.TurnSeconds, 2);
  ASSERT_EQ(t.browser.navigations.size(), 1u);
  EXPECT_EQ(t.browser.navigations[0].first, 2);
  EXPECT_FALSE(t.c.forms.main.WebBrowser1.visible);
}

TEST(LoginAnswerSmall, SmallTableLoadsTheSmallAdvertPage) {
  FakeTable t;
  t.system.screenW = 800;
  t.system.screenH = 600;
  ASSERT_TRUE(t.Start());
  t.Advance(250);
  t.Deliver(MakeEnterResult(1));
  t.Advance(150);
  ASSERT_EQ(t.browser.navigations.size(), 1u);
  EXPECT_EQ(t.browser.navigations[0].second, "http://site.test/ad/adkvo_86.php");
}

TEST_F(LoginAnswer, RefusalsShowTheirTextRestoreTheLobbyAndEnd) {
  struct Case {
    std::uint8_t result;
    const char* text;
  };
  for (Case k : {Case{2, "启动游戏失败，请重新在大厅就座后进入游戏！"}, Case{0, "验证错误，请重新在大厅就座后进入游戏！"},
                 Case{3, "验证错误，请重新在大厅就座后进入游戏！"}}) {
    FakeTable f;
    ASSERT_TRUE(f.Start());
    f.Advance(250);
    f.windows.log.clear();
    f.Deliver(MakeEnterResult(k.result));
    EXPECT_TRUE(f.AdvanceUntilEnd(150));
    EXPECT_EQ(f.c.forms.main.Sysmsg[0].items, std::vector<std::string>{k.text});
    EXPECT_EQ(f.windows.Posts(), std::vector<std::uint32_t>{22});
    EXPECT_EQ(f.windows.Restores(), 1);
    EXPECT_TRUE(f.c.forms.main.TimerKeepAlive.enabled);  // even a refusal starts the keep-alive
  }
}

TEST_F(LoginAnswer, UnknownTypesUpdateTheStampAndAFaultingHandlerEndsTheProgram) {
  Packet odd = Packet::OfType(77);
  odd.SetStamp({5, 6});
  EXPECT_FALSE(Receive(odd));
  EXPECT_EQ(t.c.st.link.SessionStamp, (std::array<std::uint8_t, 2>{5, 6}));
  t.c.messages.chatLine = [](const wire::from_server::ChatLine&) { throw std::out_of_range("bad index"); };
  int restores = t.windows.Restores();
  EXPECT_TRUE(Receive(wire::from_server::Encode(wire::from_server::ChatLine{1, "hi"})));
  EXPECT_EQ(t.windows.Restores(), restores + 1);
}

TEST_F(LoginAnswer, HandlersGetTheDecodedMessage) {
  std::vector<std::string> lines;
  t.c.messages.chatLine = [&](const wire::from_server::ChatLine& line) { lines.push_back(line.text); };
  EXPECT_FALSE(Receive(wire::from_server::Encode(wire::from_server::ChatLine{2, "你好 all"})));
  EXPECT_EQ(lines, std::vector<std::string>{"你好 all"});
}

// A known message that does not decode takes the same way out as a fault in its handler, before any
// handler sees it; the stamp is still taken.
TEST_F(LoginAnswer, AKnownMessageThatDoesNotDecodeRestoresTheLobbyAndEnds) {
  bool handled = false;
  t.c.messages.turnUpdate = [&](const wire::from_server::TurnUpdate&) { handled = true; };
  wire::from_server::TurnUpdate nobody;  // names no seat as the one that acted
  nobody.nextMask = 1;
  Packet p = wire::from_server::Encode(nobody);
  p.SetStamp({7, 8});
  int restores = t.windows.Restores();
  EXPECT_TRUE(Receive(p));
  EXPECT_FALSE(handled);
  EXPECT_EQ(t.windows.Restores(), restores + 1);
  EXPECT_EQ(t.c.st.link.SessionStamp, (std::array<std::uint8_t, 2>{7, 8}));
}

TEST_F(LoginAnswer, TheDealRunsTheSessionStepsAroundItsSlot) {
  t.c.forms.main.TimerKeepAlive.enabled = true;
  bool dealtInRound = true;
  t.c.messages.roundStart = [&](const wire::from_server::RoundStart& deal) {
    dealtInRound = t.c.st.round.RoundInProgress;
    EXPECT_EQ(deal.wildCount, 0);
  };
  EXPECT_FALSE(Receive(wire::from_server::Encode(wire::from_server::RoundStart{})));
  EXPECT_FALSE(dealtInRound) << "the round is on only after the deal is shown";
  EXPECT_TRUE(t.c.st.round.RoundInProgress);
  EXPECT_FALSE(t.c.forms.main.TimerKeepAlive.enabled);
}

// Whatever bytes arrive, dispatching them has no undefined behaviour (the sanitizer build checks).
TEST_F(LoginAnswer, RandomPacketsNeverCrash) {
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int n = 0; n < 300; ++n) {
    Packet p;
    for (auto& b : p.bytes) b = std::uint8_t(next() >> 16);
    if (p.MessageType() == msg::EnterResult) p[15] = 1;  // a refusal would end the run early
    t.c.st.rings.InboundPacket = p;
    try {
      DispatchPacket(t.c);
    } catch (const ProgramEnded&) {
      // A packet that does not decode ends the program; the next one runs on the same state.
    }
  }
  SUCCEED();
}

}  // namespace
}  // namespace zandorel::testing
