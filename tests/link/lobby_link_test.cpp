// The lobby's messages, leaving the table, the hide key, translucency, the keep-alive and the exit
// confirmation, on virtual time.
#include <gtest/gtest.h>

#include "link/exit_confirm.h"
#include "link/lobby_link.h"
#include "session/round_reset.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

// Logged in at a table over a connected socket, own seat mask 2.
class AtTable : public ::testing::Test {
 protected:
  // Start, then the enter result, with enough virtual time after each for it to be handled so that
  // LoggedIn is set; the logs are cleared last so each test sees only its own traffic.
  void SetUp() override {
    ASSERT_TRUE(t.Start());
    t.Advance(250);
    t.Deliver(MakeEnterResult(1, 15));
    t.Advance(150);
    ASSERT_TRUE(t.c.st.link.LoggedIn);
    t.c.st.Seats[0].SeatMask = 2;
    t.socket.sent.clear();
    t.socket.events.clear();
    t.windows.log.clear();
  }
  std::vector<std::string> SocketEvents() const { return t.socket.events; }
  FakeTable t;
};

// Precedence traced per case: a pending login answers 1126 whether or not a round is on, then a
// round in progress answers 1125, and only with neither does the table answer 1024, minimize and
// send one packet.
TEST_F(AtTable, StandUpAnswersByStateInOrderOfPrecedence) {
  struct Case {
    bool loginPending, roundInProgress;
    std::uint32_t answer;
    bool leaves;
  };
  for (Case k : {Case{true, true, 1126, false}, Case{true, false, 1126, false}, Case{false, true, 1125, false},
                 Case{false, false, 1024, true}}) {
    // Each case gets its own table rather than the fixture, because the last case leaves and would
    // change the state the next case starts from.
    FakeTable f;
    ASSERT_TRUE(f.Start());
    f.Advance(250);
    f.windows.log.clear();
    f.socket.sent.clear();
    f.c.st.link.LoginPending = k.loginPending;
    f.c.st.round.RoundInProgress = k.roundInProgress;
    EXPECT_EQ(f.Message(kMsgStandUp), 0);
    EXPECT_EQ(f.windows.Posts(), std::vector<std::uint32_t>{k.answer});
    EXPECT_EQ(f.c.forms.main.minimized, k.leaves);
    EXPECT_EQ(f.socket.sent.size(), k.leaves ? 1u : 0u);
  }
}

// The socket's event log must show the leave packet sent before the close, otherwise the packet
// would go to a closed socket.
TEST_F(AtTable, StandUpBetweenRoundsSendsTheLeavePacketBeforeClosing) {
  t.Message(kMsgStandUp);
  ASSERT_GE(t.socket.events.size(), 2u);
  EXPECT_EQ(t.socket.events[0], "send 16");
  EXPECT_EQ(t.socket.events[1], "close");
  Packet leave = t.SentPackets().at(0);
  // Byte 6 of the leave packet is the own seat mask 2 set in SetUp.
  EXPECT_EQ(leave[6], 2);
  EXPECT_EQ(leave[15], 0);
  EXPECT_EQ(t.windows.Posts(), std::vector<std::uint32_t>{1024});
  EXPECT_TRUE(t.c.forms.main.minimized);
  EXPECT_FALSE(t.c.forms.main.TimerBong.enabled);
  EXPECT_FALSE(t.c.forms.main.TimerKeepAlive.enabled);
  // Leaving also presses button 2 and clears the own seat's account, mask and first system-message
  // list.
  EXPECT_TRUE(t.c.st.round.ButtonPressed[2]);
  EXPECT_TRUE(t.c.st.Seats[0].Account.empty());
  EXPECT_EQ(t.c.st.Seats[0].SeatMask, 0);
  EXPECT_TRUE(t.c.forms.main.Sysmsg[0].items.empty());
}

// Unlike a stand-up, which answers 1125 during a round, the lobby's leave goes out anyway, posts
// no answer and ends the round.
TEST_F(AtTable, LeaveFromTheLobbyGoesEvenDuringARoundAndIsNotAnswered) {
  t.c.st.round.RoundInProgress = true;
  t.Message(kMsgLeave);
  EXPECT_EQ(t.socket.events.at(0), "send 16");
  EXPECT_TRUE(t.windows.Posts().empty());
  EXPECT_FALSE(t.c.st.round.RoundInProgress);
  EXPECT_TRUE(t.c.forms.main.minimized);
}

// With the socket closed no packet is written, yet the table still minimizes.
TEST_F(AtTable, LeaveWithTheSocketDownSendsNothingAndStillLeaves) {
  t.socket.state = sock::Closed;
  t.Message(kMsgLeave);
  EXPECT_TRUE(t.socket.sent.empty());
  EXPECT_TRUE(t.c.forms.main.minimized);
}

// The question is answered 1125 during a round and 1024 between rounds; once the lobby window is
// gone neither this question nor a stand-up posts anything or minimizes the table, so the count
// stays at two.
TEST_F(AtTable, RoundBusyQuestion) {
  t.c.st.round.RoundInProgress = true;
  t.Message(kMsgRoundBusy);
  t.c.st.round.RoundInProgress = false;
  t.Message(kMsgRoundBusy);
  EXPECT_EQ(t.windows.Posts(), (std::vector<std::uint32_t>{1125, 1024}));
  t.windows.lobbyExists = false;
  t.Message(kMsgRoundBusy);
  t.Message(kMsgStandUp);
  EXPECT_EQ(t.windows.Posts().size(), 2u);
  EXPECT_FALSE(t.c.forms.main.minimized);
}

// Messages the link does not handle return 0 and leave posts, socket and login untouched, 1126
// included although it is one of the table's own answers.
TEST_F(AtTable, OtherMessagesGoToThePreviousProcedureUnchanged) {
  for (std::uint32_t m : {1126u, 1127u, 5u, 0x400000u}) EXPECT_EQ(t.Message(m), 0);
  EXPECT_TRUE(t.windows.Posts().empty());
  EXPECT_TRUE(t.socket.sent.empty());
  EXPECT_TRUE(t.c.st.link.LoggedIn);
}

TEST_F(AtTable, RejoinAfterLeavingLogsInAgainWithTheStoredLogin) {
  t.Message(kMsgStandUp);
  t.socket.sent.clear();
  t.windows.log.clear();
  // Byte 3 is the message type; the rejoin must send EnterTable even when a reconnect has left
  // ReconnectRequest there.
  t.c.st.link.LoginPacket[3] = msg::ReconnectRequest;  // as a reconnect leaves it
  t.Message(kMsgRejoin);
  EXPECT_FALSE(t.c.st.round.ButtonPressed[2]);
  EXPECT_EQ(t.c.forms.main.AnNiu[2].picture, 154);
  t.Advance(400);
  ASSERT_EQ(t.socket.sent.size(), 1u);
  EXPECT_EQ(t.socket.sent[0][3], msg::EnterTable);
  // The account name sits as a zero-terminated string from byte 16 of the login packet.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t.socket.sent[0][16])), "alice");
  EXPECT_EQ(t.windows.Posts(), (std::vector<std::uint32_t>{22, 771}));
  EXPECT_EQ(t.socket.host, "127.0.0.1");
}

// On the proxy route a rejoin calls startProxy a second time and neither connects directly nor
// arms ConnectTask, so the socket's host keeps what the test put there.
TEST(Rejoin, ProxyRouteLeavesTheServerAddressAlone) {
  FakeTable t;
  int proxyStarts = 0;
  t.c.startProxy = [&] { ++proxyStarts; };
  ASSERT_TRUE(t.Start(FakeTable::LaunchLine("a", "t", 5)));
  t.socket.host = "untouched";
  t.Message(kMsgRejoin);
  EXPECT_EQ(proxyStarts, 2);  // start-up, then the rejoin
  EXPECT_EQ(t.socket.host, "untouched");
  EXPECT_EQ(t.socket.connects, 0);
  EXPECT_FALSE(t.c.st.link.TaskArmed[ConnectTask]);
}

TEST_F(AtTable, KeepAliveEveryFiveSecondsUntilALeave) {
  // 15000 ms at a five-second spacing gives exactly three keep-alives, each carrying the own mask
  // 2 in byte 6.
  t.Advance(15000);
  std::size_t keepAlives = 0;
  for (const Packet& p : t.SentPackets()) {
    EXPECT_EQ(p[3], msg::KeepAlive);
    EXPECT_EQ(p[6], 2);
    ++keepAlives;
  }
  EXPECT_EQ(keepAlives, 3u);
  // After a leave the keep-alive stops: another 15000 ms sends nothing.
  t.Message(kMsgLeave);
  t.socket.sent.clear();
  t.Advance(15000);
  EXPECT_TRUE(t.socket.sent.empty());
}

TEST_F(AtTable, KeepAliveQueuedWhileTheSocketIsDownGoesOutOnceConnected) {
  // With no connect delay and the link watch disarmed, the socket stays Connecting until the test
  // changes it, so the keep-alive due at 5000 ms can only wait.
  t.connectDelayMs = std::nullopt;
  t.socket.state = sock::Connecting;
  t.c.st.link.TaskArmed[LinkWatchTask] = false;
  t.Advance(5100);
  EXPECT_TRUE(t.socket.sent.empty());
  t.socket.state = sock::Connected;
  t.Advance(100);
  ASSERT_EQ(t.socket.sent.size(), 1u);
  EXPECT_EQ(t.socket.sent[0][3], msg::KeepAlive);
}

// F1 on the table picture marks the hide, sets TurnSeconds to 0, hides the talk and score windows
// and ends with a minimize message.
TEST_F(AtTable, HideKeyHidesTableAndLobbyAndShortensTheNextLogin) {
  t.c.forms.talk.visible = t.c.forms.score.visible = true;
  t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, kKeyF1);
  EXPECT_TRUE(t.c.st.link.HiddenByKey);
  EXPECT_EQ(t.c.st.round.TurnSeconds, 0);
  EXPECT_TRUE(t.c.forms.main.minimized);
  EXPECT_FALSE(t.c.forms.talk.visible);
  EXPECT_FALSE(t.c.forms.score.visible);
  EXPECT_EQ(t.windows.log.back().wParam, std::int32_t(wm::ScMinimize));
  // Bringing the table back up clears the mark and the lobby goes down.
  t.windows.log.clear();
  t.c.forms.main.minimized = false;
  // Checking the window state after the table is restored clears the mark, sets TurnSeconds back
  // to 20 and minimizes again.
  CheckTableWindowState(t.c);
  EXPECT_FALSE(t.c.st.link.HiddenByKey);
  EXPECT_EQ(t.c.st.round.TurnSeconds, 20);
  EXPECT_EQ(t.windows.log.back().wParam, std::int32_t(wm::ScMinimize));
}

TEST(Translucency, OnlyTheNt5FamilyMakesTheSmallWindowsTranslucent) {
  struct Case {
    OsVersion version;
    int alpha;
  };
  // Only the first case gives alpha 200; changing its first field to 0, or its second to 4 or 6,
  // gives 255.
  for (Case k : {Case{{2, 5, 1}, 200}, Case{{2, 6, 1}, 255}, Case{{0, 5, 0}, 255}, Case{{2, 4, 0}, 255}}) {
    FakeTable t;
    t.system.version = k.version;
    ASSERT_TRUE(t.Start());
    ToggleExitWindow(t.c);
    EXPECT_EQ(t.c.forms.frmExit.alpha, k.alpha) << k.version.major;
  }
}

TEST_F(AtTable, ExitWindowWarningToggleAndCancel) {
  struct Case {
    bool round, spectator, warning;
  };
  // The warning label shows only during a round and outside spectator mode; a second click on
  // button 8 hides the window again.
  for (Case k : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    t.c.st.round.RoundInProgress = k.round;
    t.c.st.launch.SpectatorMode = k.spectator;
    t.Input("MainForm", "AnNiu", 8, InputKind::Click);
    ASSERT_TRUE(t.c.forms.frmExit.visible);
    EXPECT_EQ(t.c.forms.frmExit.Label2.visible, k.warning);
    EXPECT_TRUE(t.c.forms.frmExit.topmost);
    t.Input("MainForm", "AnNiu", 8, InputKind::Click);
    EXPECT_FALSE(t.c.forms.frmExit.visible);
  }
  t.c.st.round.RoundInProgress = false;
  t.Input("MainForm", "ImgClose", 0, InputKind::Click);
  EXPECT_TRUE(t.c.forms.frmExit.visible);
  const FrmExit& f = t.c.forms.frmExit;
  const MainForm& m = t.c.forms.main;
  // The window is centred on Pic1 in steps of 15: each term is divided by 15 and truncated before
  // multiplying back, so the result is always a multiple of 15.
  EXPECT_EQ(f.left, ((m.Pic1.width / 15 - f.width / 15) / 2 + m.left / 15) * 15);
  EXPECT_EQ(f.pbCloseMe.width, 65);
  EXPECT_EQ(f.pbCloseMe.picture, 170);
  EXPECT_EQ(f.pbCancel.picture, 172);
  // Cancel unloads the window without sending anything or leaving the table.
  t.Input("frmExit", "pbCancel", -1, InputKind::Click);
  EXPECT_FALSE(f.loaded);
  EXPECT_TRUE(t.socket.sent.empty());
  EXPECT_FALSE(m.minimized);
}

// Confirming sends the leave before the close, minimizes the table, restores the lobby once and
// resets the round, which leaves WildCard at -1.
TEST_F(AtTable, ConfirmedExitLeavesFirstThenRestoresTheLobby) {
  t.Input("MainForm", "AnNiu", 8, InputKind::Click);
  t.Input("frmExit", "pbCloseMe", -1, InputKind::Click);
  EXPECT_EQ(t.socket.events.at(0), "send 16");
  EXPECT_EQ(t.socket.events.at(1), "close");
  EXPECT_TRUE(t.c.forms.main.minimized);
  EXPECT_EQ(t.windows.Restores(), 1);
  EXPECT_FALSE(t.c.forms.frmExit.loaded);
  EXPECT_FALSE(t.c.st.round.RoundPrepared);
  EXPECT_EQ(t.c.st.round.WildCard, -1);
}

TEST_F(AtTable, ConfirmedExitWithoutALobbyEndsTheProgram) {
  // Without a lobby window the confirmation ends the program with ProgramEnded, but only after the
  // leave packet is sent.
  ToggleExitWindow(t.c);
  t.windows.lobbyExists = false;
  EXPECT_THROW(ConfirmExit(t.c), ProgramEnded);
  EXPECT_EQ(t.socket.events.at(0), "send 16");
}

TEST_F(AtTable, EscapeOpensTheExitWindowCentredOnTheTableWindow) {
  // Escape centres on the whole main window with plain integer halves, unlike the 15-step centring
  // on Pic1 that the close button uses; a second Escape hides the window.
  t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, kKeyEscape);
  const FrmExit& f = t.c.forms.frmExit;
  const MainForm& m = t.c.forms.main;
  ASSERT_TRUE(f.visible);
  EXPECT_EQ(f.top, m.top + (m.height - f.height) / 2);
  EXPECT_EQ(f.left, m.left + (m.width - f.width) / 2);
  t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, kKeyEscape);
  EXPECT_FALSE(f.visible);
}

}  // namespace
}  // namespace zandorel::testing
