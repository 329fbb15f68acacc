// Players arriving and leaving: profiles, heads, names, ready marks, departures for every reason.
#include "flow/seats.h"

#include <gtest/gtest.h>

#include "table_fixture.h"

namespace zandorel::testing {
namespace {

using wire::from_server::ForcedExit;
using wire::from_server::PlayerGone;
using wire::from_server::PlayerLeft;
using wire::from_server::PlayerReady;

// Pins down HeadPictureIndex from the cases: a "w" face lies ten past the man's index, so w3 gives
// 12 and w10 gives 19, and any other letter reads like "m", so x4 gives 3. A number above ten, as
// in m11, w11 or m99, falls back to the first head of its letter. A zero, a leading zero or a
// non-digit gives no head. Only a face of another length takes the wealth class passed in.
TEST(HeadPicture, FaceCodesGiveTheirHeadOrNone) {
  struct Case {
    const char* face;
    std::optional<int> index;
  };
  const Case cases[] = {
      {"m1", 0},  {"m9", 8},  {"w3", 12},  {"m10", 9},  {"w10", 19},  {"m11", 0}, {"w11", 10},
      {"m99", 0}, {"x4", 3},  {"m0", {}},  {"m00", {}}, {"mx", {}},    {"m1x", {}}, {"m-1", {}},
      {"m", 2},   {"m123", 2},  // other lengths take the wealth class passed in
  };
  for (const Case& k : cases) EXPECT_EQ(HeadPictureIndex(k.face, 2), k.index) << k.face;
}

// Fixes the class edges: below 20000 is class 0, from 20000 up to below 60000 is class 1, and
// 60000 or more is class 2. A fraction just under an edge, such as 59999.5, stays in the lower
// class.
TEST(ReadyMark, WealthClassBounds) {
  const std::pair<double, int> cases[] = {{0, 0}, {19999, 0}, {20000, 1}, {59999.5, 1}, {60000, 2}, {1e12, 2}};
  for (auto [wealth, cls] : cases) EXPECT_EQ(WealthClass(wealth), cls) << wealth;
}

// The time is the seconds of the day split into hours, minutes and seconds without zero padding,
// so 32703 seconds shows as 9:5:3. A fraction of a second is dropped rather than rounded, the true
// flag adds an exclamation mark before the time, and an empty name leaves only the text.
TEST(DepartureLine, TimeWithoutLeadingZeros) {
  const double nineOhFiveOhThree = 9 * 3600 + 5 * 60 + 3;
  EXPECT_EQ(DepartureLine("bob", false, nineOhFiveOhThree), "bob退出了游戏 9:5:3");
  EXPECT_EQ(DepartureLine("bob", true, nineOhFiveOhThree + 0.9), "bob退出了游戏！ 9:5:3");
  EXPECT_EQ(DepartureLine("", false, 23 * 3600 + 59 * 60 + 59), "退出了游戏 23:59:59");
}

// What the table shows at the moment a notice comes up.
struct NoticeSpy : DialogPort {
  // Must point at the table before the spy is set as its dialog port, because MessageBox reads the
  // table's state through it.
  LiveTable* table = nullptr;
  std::vector<std::string> texts;
  std::vector<std::string> lines;  // Sysmsg(0)
  std::int16_t occupied = -1;
  bool heroShown = false, scoreShown = false;
  // The virtual time when the notice came up; tests subtract the time before the message to check
  // the two-second pause.
  std::int64_t at = 0;
  // Copies the table as it stands while the notice is open, because the teardown that follows
  // empties every seat and hides the boards.
  void MessageBox(const std::string& text, const std::string&) override {
    texts.push_back(text);
    lines = table->main().Sysmsg[0].items;
    occupied = table->st().round.OccupiedSeats;
    heroShown = table->t.c.forms.hero.visible;
    scoreShown = table->t.c.forms.score.visible;
    at = table->t.now;
  }
};

class Seats : public LoggedInTable {
 protected:
  void SeatAll(bool othersReady = false) { testing::SeatAll(*this, othersReady); }
  // Counts only window messages that were sent, not posted, as system commands with the given
  // parameter. The full-table test uses it to check that the lobby is minimized once and not
  // again.
  int LobbyCommands(std::uint32_t which) {
    int n = 0;
    for (const auto& m : t.windows.log) n += m.send && m.msg == wm::SysCommand && std::uint32_t(m.wParam) == which;
    return n;
  }
};

TEST_F(Seats, OwnSeatFirstTakesItsMaskAndShowsTheProfileEverywhere) {
  st().round.ButtonPressed[2] = true;
  ASSERT_FALSE(Receive(Seat(2, 2, "alice", "w3", 25000)));
  EXPECT_EQ(st().OwnMask(), 2);
  EXPECT_FALSE(st().round.ButtonPressed[2]) << "the start button is usable again";
  EXPECT_EQ(st().Seats[0].Account, "alice");
  const PlayerProfile& p = st().Profiles[0];
  EXPECT_EQ(p.Nickname, "昵称alice");
  EXPECT_EQ(p.Region, "北京");
  EXPECT_EQ(p.Points, 120);
  EXPECT_EQ(p.Wealth, 25000);
  EXPECT_EQ(p.Logins, 4);
  EXPECT_EQ(p.VoiceCodeA, "a");
  // A head picture is 240 plus the head index, so the w3 face (index 12) gives 252.
  EXPECT_EQ(main().Tou[0].picture, 252);
  EXPECT_EQ(t.c.forms.score.Tou[0].picture, 252);
  EXPECT_EQ(t.c.forms.hero.Tou[0].picture, 252);
  EXPECT_EQ(t.c.forms.hero.ID[0].caption, "昵称alice");
  EXPECT_EQ(t.c.forms.score.ID[0].caption, "昵称alice");
  EXPECT_EQ(main().Nid[0].caption, "[新手] 昵称alice");
  EXPECT_EQ(main().Cash[0].caption, "25000金币");
  EXPECT_EQ(main().Level[0].caption, "第三级");
  // A ready mark picture is 280 plus the wealth class: 25000 is class 1 and gives 281.
  EXPECT_EQ(main().OK[0].picture, 281);
  EXPECT_FALSE(main().OK[0].visible) << "not ready yet";
  EXPECT_EQ(st().round.OccupiedSeats, 1);
}

TEST_F(Seats, AnEmptyFaceIsTheFirstMansHead) {
  ASSERT_FALSE(Receive(Seat(2, 2, "alice", "")));
  EXPECT_EQ(st().Profiles[0].Face, "m1");
  EXPECT_EQ(main().Tou[0].picture, 240);
}

// Bob's m10 face (index 9) gives head 249, and carol's m11 falls back to index 0 and gives 240.
// Their wealths of 19999 and 60000 give ready marks 280 and 282.
TEST_F(Seats, OthersGoToTheirRelativeSeatsWithHeadsAndReadyMarksByWealth) {
  SeatAll(true);
  EXPECT_EQ(st().Seats[1].Account, "bob");
  EXPECT_EQ(st().Seats[1].SeatMask, 4);
  EXPECT_EQ(st().Seats[2].Account, "carol");
  EXPECT_EQ(st().Seats[2].SeatMask, 1);
  EXPECT_EQ(main().Tou[1].picture, 249);
  EXPECT_EQ(main().Tou[2].picture, 240);
  EXPECT_EQ(main().OK[1].picture, 280);
  EXPECT_EQ(main().OK[2].picture, 282);
  EXPECT_TRUE(main().OK[1].visible);
  EXPECT_TRUE(main().OK[2].visible);
}

// Starts minimized to check that filling the table brings it up. The repeated seat message for bob
// then brings a new face, a new wealth and a ready flag, and all of them are ignored.
TEST_F(Seats, TheThirdPlayerFillsTheTableAndARepeatChangesOnlyTheCount) {
  main().minimized = true;
  SeatAll();
  EXPECT_EQ(st().round.OccupiedSeats, 3);
  EXPECT_FALSE(main().minimized) << "the full table comes up";
  const int lobbyDown = LobbyCommands(wm::ScMinimize);
  EXPECT_GE(lobbyDown, 1);
  EXPECT_TRUE(st().round.RoundPrepared);
  EXPECT_EQ(main().Sysmsg[0].items, std::vector<std::string>{"游戏将在15秒内开始"});
  EXPECT_EQ(st().round.SeatInfoCount, 0) << "the round reset of the full table counts afresh";

  const auto seatsBefore = st().Seats;
  ASSERT_FALSE(Receive(Seat(2, 4, "bob", "w2", 90000, true)));
  EXPECT_EQ(st().round.SeatInfoCount, 1);
  EXPECT_EQ(st().round.OccupiedSeats, 3);
  EXPECT_EQ(main().Tou[1].picture, 249);
  EXPECT_FALSE(main().OK[1].visible);
  EXPECT_EQ(st().Profiles[1].Wealth, 19999);
  EXPECT_EQ(LobbyCommands(wm::ScMinimize), lobbyDown);
}

// The first two messages leave the pressed board buttons as they are. The third, with the table
// still short of three players, frees both buttons, and by then the seat message count stands at
// 4.
TEST_F(Seats, ThreeMessagesWithoutAFullTableFreeTheBoardButtons) {
  st().round.ButtonPressed[5] = st().round.ButtonPressed[6] = true;
  ASSERT_FALSE(Receive(Seat(2, 2, "alice")));
  ASSERT_FALSE(Receive(Seat(2, 2, "alice")));
  EXPECT_TRUE(st().round.ButtonPressed[5]);
  ASSERT_FALSE(Receive(Seat(2, 4, "bob")));
  EXPECT_EQ(st().round.SeatInfoCount, 4);
  EXPECT_FALSE(st().round.ButtonPressed[5]);
  EXPECT_FALSE(st().round.ButtonPressed[6]);
}

// Ready marks are matched by account: an unknown account changes nothing, and a false flag shows
// no mark. The round is prepared only when both other seats are ready, and preparing it resets the
// round state, which clears the card count set here.
TEST_F(Seats, ReadyMarksAppearByAccountAndBothOthersReadyPrepareTheRound) {
  SeatAll();
  st().round.RoundPrepared = false;
  st().Seats[0].CardCount = 5;
  ASSERT_FALSE(Receive(PlayerReady{"bob", false}));
  EXPECT_FALSE(main().OK[1].visible) << "only byte 15 = 1 means ready";
  ASSERT_FALSE(Receive(PlayerReady{"nobody", true}));
  ASSERT_FALSE(Receive(PlayerReady{"bob", true}));
  EXPECT_TRUE(main().OK[1].visible);
  EXPECT_FALSE(st().round.RoundPrepared);
  ASSERT_FALSE(Receive(PlayerReady{"carol", true}));
  EXPECT_TRUE(main().OK[2].visible);
  EXPECT_TRUE(st().round.RoundPrepared);
  EXPECT_EQ(st().Seats[0].CardCount, 0) << "the round state was reset";
}

// The departure line uses the nickname and the system clock. Emptying the seat clears the account,
// the nickname, the wealth, the head and the captions, but keeps the voice code. The freed seat
// can be taken by a new account, and the count goes back to 3.
TEST_F(Seats, PlayerGoneBetweenRoundsClearsTheSeatWithATimedLine) {
  SeatAll(true);
  t.system.seconds = 9 * 3600 + 5 * 60 + 3;
  ArmTask(st(), ReadyCountdownTask, true);
  ASSERT_FALSE(Receive(PlayerGone{"bob"}));
  EXPECT_EQ(main().Sysmsg[0].items, std::vector<std::string>{"昵称bob退出了游戏 9:5:3"});
  EXPECT_FALSE(st().link.TaskArmed[ReadyCountdownTask]);
  EXPECT_EQ(st().round.OccupiedSeats, 2);
  EXPECT_FALSE(st().round.RoundPrepared);
  EXPECT_TRUE(st().Seats[1].Account.empty());
  EXPECT_TRUE(st().Profiles[1].Nickname.empty());
  EXPECT_EQ(st().Profiles[1].Wealth, 0);
  EXPECT_EQ(st().Profiles[1].VoiceCodeA, "a") << "kept until the next profile";
  EXPECT_FALSE(main().Tou[1].picture.has_value());
  EXPECT_TRUE(main().Nid[1].caption.empty());
  EXPECT_TRUE(main().Cash[1].caption.empty());
  EXPECT_FALSE(main().OK[1].visible);
  // The seat can be taken again.
  ASSERT_FALSE(Receive(Seat(2, 4, "dave")));
  EXPECT_EQ(st().round.OccupiedSeats, 3);
}

// With no seat to clear, the full table's start notice is still the only line.
TEST_F(Seats, PlayerGoneForAnUnseatedAccountOnlyStopsTheReadyCountdown) {
  SeatAll();
  ArmTask(st(), ReadyCountdownTask, true);
  ASSERT_FALSE(Receive(PlayerGone{"nobody"}));
  EXPECT_FALSE(st().link.TaskArmed[ReadyCountdownTask]);
  EXPECT_EQ(st().round.OccupiedSeats, 3);
  EXPECT_TRUE(main().Sysmsg[0].items == std::vector<std::string>{"游戏将在15秒内开始"});
}

// A true result from Receive marks the end of the run; for the own account it comes without
// restoring the lobby or showing a dialog.
TEST_F(Seats, PlayerGoneForTheOwnAccountEndsAtOnce) {
  SeatAll();
  EXPECT_TRUE(Receive(PlayerGone{"alice"}));
  EXPECT_EQ(t.windows.Restores(), 0);
  EXPECT_TRUE(t.dialogs.shown.empty());
}

// In spectator mode any departure ends the run with a notice, even for an account that holds no
// seat.
TEST_F(Seats, ASpectatorStopsWatchingWhenAPlayerGoes) {
  SeatAll();
  st().launch.SpectatorMode = true;
  EXPECT_TRUE(Receive(PlayerGone{"nobody"}));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].first, "有用户退出，旁观结束！");
}

// Reasons 0 and 2 carry nothing. A mask that is not exactly one seat's mask is also ignored, as
// with 15 or 0x24, which contains bob's bit 4.
TEST_F(Seats, PlayerLeftReasonsThatCarryNothing) {
  SeatAll();
  st().round.RoundInProgress = true;
  for (auto [mask, reason] : {std::pair{4, 0}, {4, 2}, {15, 1}, {0x24, 1}}) {
    ASSERT_FALSE(Receive(PlayerLeft{std::uint8_t(mask), std::uint8_t(reason)}));
    EXPECT_TRUE(st().round.RoundInProgress) << mask << " " << reason;
    EXPECT_EQ(st().round.OccupiedSeats, 3);
  }
}

// The hero board is centred on Pic1 and then offset by the form's position. Across, (15000 - 5000)
// / 2 + 300 gives 5300; down, (11000 - 3000) / 2 + 150 gives 4150.
TEST_F(Seats, AnotherPlayerQuittingEndsTheGameAtThisTable) {
  SeatAll();
  st().round.RoundInProgress = true;
  t.system.seconds = 3600 + 2;
  main().Pic1.width = 15000;
  main().Pic1.height = 11000;
  main().left = 300;
  main().top = 150;
  t.c.forms.hero.width = 5000;
  t.c.forms.hero.height = 3000;
  const std::int64_t before = t.now;
  NoticeSpy spy;
  spy.table = this;
  t.c.ports.dialogs = &spy;
  ASSERT_FALSE(Receive(PlayerLeft{1, 1}));  // mask 1: the right seat
  EXPECT_EQ(t.c.forms.hero.left, 5000 + 300);
  EXPECT_EQ(t.c.forms.hero.top, 4000 + 150);
  EXPECT_TRUE(spy.heroShown);
  EXPECT_GE(spy.at - before, 2000) << "the board stays up for two seconds";
  EXPECT_EQ(spy.texts, std::vector<std::string>{"玩家昵称carol退出了游戏！游戏结束！"});
  EXPECT_EQ(spy.lines, std::vector<std::string>{"昵称carol退出了游戏！ 1:0:2"});
  EXPECT_EQ(spy.occupied, 2);
  EXPECT_FALSE(st().round.RoundInProgress);
  EXPECT_TRUE(main().minimized);
  EXPECT_EQ(t.windows.Restores(), 1);
  EXPECT_EQ(st().round.OccupiedSeats, 0);
  EXPECT_FALSE(st().round.RoundPrepared);
  EXPECT_TRUE(st().Seats[1].Account.empty()) << "every seat is emptied";
  EXPECT_EQ(t.socket.state, sock::Closed);
}

// When the own mask leaves, the socket is closed and the run ends, but the lobby is not restored.
TEST_F(Seats, TheServerLettingTheOwnSeatGoEndsWithoutTheLobby) {
  SeatAll();
  EXPECT_TRUE(Receive(PlayerLeft{2, 1}));
  EXPECT_EQ(t.windows.Restores(), 0);
  EXPECT_GE(t.socket.closes, 1);
}

// Reasons 3 and 9 both read as too little gold. For the own seat the notice text differs and no
// seat is freed before it comes up. In every case the record board is shown instead of the hero
// board.
TEST(SeatsLeaving, TooLittleGoldShowsTheRecordBoardAndTheRightNotice) {
  struct Case {
    std::uint8_t mask, reason;
    const char* line;
    const char* notice;
    std::int16_t occupied;
  };
  const Case cases[] = {
      {4, 3, "玩家昵称bob金币不够，退出游戏！", "玩家昵称bob金币不够，退出游戏！游戏结束！", 2},
      {4, 9, "玩家昵称bob金币不够，退出游戏！", "玩家昵称bob金币不够，退出游戏！游戏结束！", 2},
      {2, 3, "玩家昵称alice金币不够，退出游戏！", "您的金币不够，请重新注册或充值后继续游戏！", 3},
  };
  for (const Case& k : cases) {
    LiveTable x;
    ASSERT_TRUE(x.Open());
    SeatAll(x);
    NoticeSpy spy;
    spy.table = &x;
    x.t.c.ports.dialogs = &spy;
    const std::int64_t before = x.t.now;
    ASSERT_FALSE(x.Receive(PlayerLeft{k.mask, k.reason}));
    EXPECT_EQ(spy.texts, std::vector<std::string>{k.notice}) << int(k.mask);
    EXPECT_EQ(spy.lines, std::vector<std::string>{k.line});
    EXPECT_EQ(spy.occupied, k.occupied);
    EXPECT_TRUE(spy.scoreShown) << "the record board, not the hero board";
    EXPECT_FALSE(spy.heroShown);
    EXPECT_GE(spy.at - before, 2000);
    EXPECT_TRUE(x.main().minimized);
    EXPECT_EQ(x.t.windows.Restores(), 1);
    EXPECT_EQ(x.t.socket.state, sock::Closed);
  }
}

// The hero board and the two-second pause before the notice happen only when the table is not
// minimized. Either way the table ends minimized with every seat empty and the boards hidden.
TEST(SeatsLeaving, ForcedExitPausesOverTheHeroBoardOnlyWhenTheTableShows) {
  for (bool minimized : {false, true}) {
    LiveTable x;
    ASSERT_TRUE(x.Open());
    SeatAll(x);
    x.main().minimized = minimized;
    NoticeSpy spy;
    spy.table = &x;
    x.t.c.ports.dialogs = &spy;
    const std::int64_t before = x.t.now;
    ASSERT_FALSE(x.Receive(ForcedExit{"您已被管理员请出"}));
    EXPECT_EQ(spy.texts, std::vector<std::string>{"您已被管理员请出"});
    EXPECT_EQ(spy.heroShown, !minimized);
    EXPECT_EQ(spy.at - before >= 2000, !minimized);
    EXPECT_TRUE(x.main().minimized);
    EXPECT_EQ(x.st().round.OccupiedSeats, 0);
    EXPECT_FALSE(x.t.c.forms.hero.visible) << "leaving the table hides the boards";
  }
}

// In spectator mode a forced exit still shows its notice, but Receive returns false, so the run
// goes on.
TEST_F(Seats, AForcedExitDoesNotEndASpectator) {
  SeatAll();
  st().launch.SpectatorMode = true;
  EXPECT_FALSE(Receive(ForcedExit{"bye"}));
  EXPECT_EQ(t.dialogs.shown.size(), 1u);
}

TEST(SeatsBroken, ABrokenProfileRestoresTheLobbyAndEnds) {
  Packet overflowing = wire::from_server::Encode(Seat(2, 4, "q"));
  overflowing[155] = 0x80;  // the login count overflows a signed 32-bit number
  const std::pair<const char*, Packet> cases[] = {
      {"face m0", wire::from_server::Encode(Seat(2, 4, "p", "m0"))},
      {"face mz", wire::from_server::Encode(Seat(2, 4, "p", "mz"))},
      {"a count with its top bit set", overflowing},
  };
  // Alice is seated first, so each broken profile arrives for bob's seat. Each one must end the
  // run and restore the lobby exactly once.
  for (const auto& [what, p] : cases) {
    LiveTable x;
    ASSERT_TRUE(x.Open());
    ASSERT_FALSE(x.Receive(Seat(2, 2, "alice")));
    EXPECT_TRUE(x.Receive(p)) << what;
    EXPECT_EQ(x.t.windows.Restores(), 1) << what;
  }
}

}  // namespace
}  // namespace zandorel::testing
