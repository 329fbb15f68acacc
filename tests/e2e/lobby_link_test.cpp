// The lobby's messages to the real client over window-message sockets, with a scripted server.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_support.h"
#include "rules/card_code.h"

namespace zandorel::e2e {
namespace {

// Each test gets its own temporary folder, a lobby endpoint listening in it, a scripted server and
// a client that Launch starts; members are built in declaration order, so the lobby endpoint can
// use the folder's path, and the client is destroyed first.
class Table : public ::testing::Test {
 protected:
  // Starts the client as "bob" with ticket "tk" on the given route; for route 0 it also waits
  // until the server has accepted the link and received the login, and the lobby holds at least
  // two posts, so each test begins from the same point. Other routes return at once without
  // waiting. An ASSERT failing inside this helper, or the others below, leaves only the helper, so
  // the test's next step still runs.
  void Launch(int route = 0, std::vector<std::string> env = {}) {
    client = std::make_unique<ClientProcess>(dir.path(), std::vector<std::string>{LaunchLine(server.port(), "bob", "tk", route)},
                                             std::move(env));
    if (route != 0) return;
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(server.Receive());
    ASSERT_TRUE(Eventually([&] { return lobby.Posts().size() >= 2; }));
  }
  // Answers the pending login with an accepted enter result, then waits until the state reports
  // LoggedIn.
  void LogIn() {
    server.Send(EnterResultPacket(wire::from_server::EnterResult::kAccepted, 20));
    ASSERT_TRUE(Eventually([&] { return Has("state", "\"LoggedIn\":true"); }));
  }
  void StartRound() {
    // A deal of real cards: the client refuses a hand no deck has.
    wire::from_server::RoundStart deal;
    // The first hand.size() cards of one fresh deck give a hand of distinct cards; copy_n needs
    // the deck to hold at least that many.
    const auto deck = NewDeck();
    std::copy_n(deck.begin(), deal.hand.size(), deal.hand.begin());
    server.Send(wire::from_server::Encode(deal));
    ASSERT_TRUE(Eventually([&] { return Has("state", "\"RoundInProgress\":true"); }));
  }
  // A plain substring test on the command's answer, so a fragment such as "\"LoggedIn\":true"
  // matches anywhere in the state JSON.
  bool Has(const std::string& command, const std::string& text) {
    return client->Command(command).find(text) != std::string::npos;
  }
  // Delivers message m to the window named "Zandorel" in the test folder, failing the helper if
  // delivery fails.
  void Post(std::uint32_t m) { ASSERT_TRUE(MessageWindow(dir.path(), "Zandorel", m)); }
  // Tests read this count before acting and then wait for it to grow, so an answer is told apart
  // from the posts that came earlier.
  std::size_t PostsNow() { return lobby.Posts().size(); }

  TempDir dir;
  LobbyEndpoint lobby{dir.path()};
  ScriptedServer server;
  std::unique_ptr<ClientProcess> client;
};

TEST_F(Table, StandUpWhileTheLoginIsPendingStays) {
  Launch();
  // No enter result has been sent, so the login is still pending when the stand-up arrives.
  Post(771);
  ASSERT_TRUE(Eventually([&] { return PostsNow() >= 3; }));
  EXPECT_EQ(lobby.Posts().back(), 1126u);
  // Within 300 ms nothing reaches the server: no leave packet goes out, and the window is not
  // minimized.
  EXPECT_FALSE(server.Receive(300));
  EXPECT_TRUE(Has("form MainForm", "\"minimized\":false"));
}

TEST_F(Table, StandUpDuringARoundStaysAndSendsNothing) {
  Launch();
  LogIn();
  StartRound();
  EXPECT_EQ(lobby.Posts().back(), 1127u);  // the deal tells the lobby
  // Counted after the deal's post, so only the answer to the stand-up is awaited.
  std::size_t before = PostsNow();
  Post(771);
  ASSERT_TRUE(Eventually([&] { return PostsNow() > before; }));
  EXPECT_EQ(lobby.Posts().back(), 1125u);
  EXPECT_FALSE(server.Receive(300));
}

TEST_F(Table, StandUpBetweenRoundsLeavesWithTheLeavePacketFirst) {
  Launch();
  LogIn();
  std::size_t before = PostsNow();
  Post(771);
  // The first packet after the stand-up is a seat status with ready false; then the client closes
  // its side of the link.
  auto leave = server.Receive();
  ASSERT_TRUE(leave);
  const auto status = wire::Decode<wire::from_client::SeatStatus>(*leave);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->ready) << "leaving, not ready";
  EXPECT_TRUE(server.PeerClosed());
  ASSERT_TRUE(Eventually([&] { return PostsNow() > before; }));
  EXPECT_EQ(lobby.Posts().back(), 1024u);
  EXPECT_TRUE(Has("form MainForm", "\"minimized\":true"));
  // After leaving, the client stays running, minimized.
  EXPECT_FALSE(client->WaitExit(100ms));
}

TEST_F(Table, LeaveDuringARoundGoesWithoutAnAnswer) {
  Launch();
  LogIn();
  StartRound();
  std::size_t before = PostsNow();
  Post(1024);
  auto leave = server.Receive();
  ASSERT_TRUE(leave);
  EXPECT_EQ((*leave)[3], msg::SeatStatus);
  EXPECT_TRUE(server.PeerClosed());
  EXPECT_TRUE(Eventually([&] { return Has("state", "\"RoundInProgress\":false"); }));
  // 200 ms of quiet with no new post shows that a leave during a round gets no answer to the
  // lobby.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(PostsNow(), before);
}

// The same message is answered by state: 1024 between rounds, 1125 once a round is under way.
TEST_F(Table, RoundBusyAnswersInBothStates) {
  Launch();
  LogIn();
  std::size_t before = PostsNow();
  Post(1125);
  ASSERT_TRUE(Eventually([&] { return PostsNow() > before; }));
  EXPECT_EQ(lobby.Posts().back(), 1024u);
  StartRound();
  before = PostsNow();
  Post(1125);
  ASSERT_TRUE(Eventually([&] { return PostsNow() > before; }));
  EXPECT_EQ(lobby.Posts().back(), 1125u);
}

TEST_F(Table, EveryMessageOnAKeptConnectionIsHandled) {
  Launch();
  LogIn();
  std::size_t before = PostsNow();
  // Both messages below go over this one connection.
  WindowConnection window(dir.path(), "Zandorel");
  ASSERT_TRUE(window.connected());
  // The stand-up leaves the table, waiting for the leave packet to go and the socket to close;
  // the question arrives on the same connection during that wait and must not stay unread.
  window.Message(771);
  // The pause lets the stand-up begin its wait for the leave packet before the question arrives.
  std::this_thread::sleep_for(150ms);
  window.Message(1125);
  ASSERT_TRUE(server.Receive());
  ASSERT_TRUE(Eventually([&] { return PostsNow() >= before + 2; }, 3s)) << PostsNow() - before;
  auto posts = lobby.Posts();
  // Both answers are 1024, the between-rounds answer from RoundBusyAnswersInBothStates, since the
  // table has been left by the time the question is answered.
  EXPECT_EQ(std::vector<std::uint32_t>(posts.begin() + std::ptrdiff_t(before), posts.end()),
            (std::vector<std::uint32_t>{1024, 1024}));
}

TEST_F(Table, RejoinOnTheDirectRouteConnectsAndLogsInAgain) {
  Launch();
  LogIn();
  Post(771);
  ASSERT_TRUE(server.Receive());
  ASSERT_TRUE(server.PeerClosed());
  std::size_t before = PostsNow();
  // Sent after the link has closed, so a new connection and a new login for "bob" are expected.
  Post(22);
  ASSERT_TRUE(server.Accept());
  auto login = server.Receive();
  ASSERT_TRUE(login);
  const auto enter = wire::Decode<wire::from_client::EnterTable>(*login);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->account, "bob");
  ASSERT_TRUE(Eventually([&] { return PostsNow() >= before + 2; }));
  auto posts = lobby.Posts();
  EXPECT_EQ(std::vector<std::uint32_t>(posts.end() - 2, posts.end()), (std::vector<std::uint32_t>{22, 771}));
}

TEST_F(Table, RejoinOnTheProxyRouteDoesNotDialTheServer) {
  // On route 5, Launch returns at once; the visible form shows the client is up.
  Launch(5);
  ASSERT_TRUE(Eventually([&] { return Has("form MainForm", "\"visible\":true"); }));
  Post(22);
  // No connection reaches the scripted server within 500 ms, and the client is still running.
  EXPECT_FALSE(server.Accept(500));
  EXPECT_FALSE(client->WaitExit(100ms));
}

TEST_F(Table, SmallScreenAnchorsAfterLeavingThroughTheExitWindow) {
  Launch(0, {"ZANDOREL_SCREEN=800x600"});
  LogIn();
  EXPECT_TRUE(Has("click MainForm.AnNiu 8", "\"ok\":true"));
  EXPECT_TRUE(Has("form frmExit", "\"visible\":true"));
  // Closing through the exit window sends the seat-status leave packet and then minimizes the main
  // form.
  EXPECT_TRUE(Has("click frmExit.pbCloseMe", "\"ok\":true"));
  auto leave = server.Receive();
  ASSERT_TRUE(leave);
  EXPECT_EQ((*leave)[3], msg::SeatStatus);
  ASSERT_TRUE(Eventually([&] { return Has("form MainForm", "\"minimized\":true"); }));
  std::string state = client->Command("state");
  // The layout values are compared as exact text, so any change in scaling or rounding for the
  // 800x600 screen breaks these checks.
  EXPECT_NE(state.find("\"ScaleX\":0.78125"), std::string::npos);
  EXPECT_NE(state.find("\"AnchorX\":391,\"AnchorY\":312"), std::string::npos) << state.substr(0, 400);
  EXPECT_NE(state.find("\"AnchorX\":172,\"AnchorY\":219,\"RevealTop\":219"), std::string::npos);
  EXPECT_NE(state.find("\"HandBaseTop\":441"), std::string::npos);
}

}  // namespace
}  // namespace zandorel::e2e
