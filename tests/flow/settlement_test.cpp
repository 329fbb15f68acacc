// The settlement: the hands revealed, the score sheet, balances, levels, the boards and the ready
// countdown that leads to the next round.
#include "flow/settlement.h"

#include <gtest/gtest.h>

#include "round_fixture.h"

namespace zandorel::testing {
namespace {

using wire::from_server::ResultRow;
using wire::from_server::RoundResult;

// Bob, the landlord, went out and won: alice pays 1000 in full, carol only 600 (her cap); the
// client shows what the server settled.
RoundResult Result(bool landlordDoubled = false) {
  // The default result: stake 50 in gold coins; bob (kLeftMask) nets 1940 of 2000, alice 1000 of
  // 1000, carol 600 of 1000. The last field of each row becomes the seat's level caption, so a
  // later test puts 40 in carol's row to get "第四十级".
  RoundResult m;
  m.roomStake = 50;
  m.currency = RoundResult::kGoldCoins;
  m.revealedMasks = {kLeftMask, kRightMask};
  // Three cards for carol, matching the CardCount of 3 that SetUp gives her; only the third is
  // built with the true flag, and the reveal test expects a wild card in slot 0.
  m.revealedCards[1] = {MakeCardCode(3, 1, false, 60), MakeCardCode(14, 2, false, 61), MakeCardCode(15, 4, true, 62)};
  m.landlordWonDoubled = landlordDoubled;
  // The rows are listed left, own, right, not in seat order, yet tail(0) is alice's column and
  // tail(1) is bob's, so the client finds each row by its mask.
  m.rows = {ResultRow{kLeftMask, 2000, 1940, 12}, ResultRow{kOwnMask, -1000, -1000, 3}, ResultRow{kRightMask, -1000, -600, 41}};
  return m;
}

class Settling : public LoggedInTable {
 protected:
  void SetUp() override {
    LoggedInTable::SetUp();
    // Puts the table into a round in play; the seat counts below then override what that left.
    StartPlaying(*this, true);
    // Carol ends with three cards; bob goes out with everything else.
    st().Seats[2].CardCount = 3;
    // Bob has no cards left and is recorded as the seat that went out, so the doubled-win voice is
    // his.
    st().Seats[1].CardCount = 0;
    st().round.WentOutSeat = 1;
    // Clears the sound log so the sound checks count only what the settlement plays.
    t.sound.plays.clear();
  }
  // Seat s's column of the score board; State[5] and State[6] hold the left and right seats' final
  // lines.
  std::vector<std::string> Upper(int s) { return t.c.forms.score.State[std::size_t(s)].items; }
};

TEST_F(Settling, TheSheetListsStakeBaseBombsAndEachSeatsScores) {
  // A hard bomb of 7s, a soft bomb of 10s, a soft one of 3s and the rocket, in a wild round.
  st().plays.BombLog = {8, HardBomb, 7, SoftBomb, 10, SoftBomb, 3, Rocket, 16};
  ASSERT_FALSE(Receive(Result()));
  // Stake 50, then base 20 from the enter result that Open receives. In a wild round a hard bomb
  // and the rocket give ×4 and a soft bomb ×2. Ranks are right-aligned to three characters ("  7",
  // " 10").
  const std::vector<std::string> head = {"房间番数：50金币", "本局底分：20", "", "  7硬炸：  ×4", " 10软炸：  ×2",
                                         "  3软炸：  ×2", "   火箭：  ×4", ""};
  for (int s = 0; s < 3; ++s) {
    const auto upper = Upper(s);
    ASSERT_GE(upper.size(), head.size() + 3) << s;
    EXPECT_EQ(std::vector<std::string>(upper.begin(), upper.begin() + std::ptrdiff_t(head.size())), head) << s;
  }
  const auto tail = [&](int s) {
    const auto upper = Upper(s);
    return std::vector<std::string>(upper.begin() + std::ptrdiff_t(head.size()), upper.end());
  };
  const std::vector<std::string> landlord = tail(1);
  // Gross and net differ for bob's win: 2000 − 1940 = 60, which is 3% of 2000, so a tax line is
  // shown. Carol's loss shrinks from −1000 to −600 and gets the cap line instead. Alice's are
  // equal, so her column has one line fewer.
  EXPECT_EQ(landlord, (std::vector<std::string>{"   总分：2000金币", "", "   扣税：3%", " 最终分：1940金币"}));
  const std::vector<std::string> own = tail(0);
  EXPECT_EQ(own, (std::vector<std::string>{"   总分：-1000金币", "", " 最终分：-1000金币"}));
  const std::vector<std::string> capped = tail(2);
  EXPECT_EQ(capped, (std::vector<std::string>{"   总分：-1000金币", "", "   封  顶", " 最终分：-600金币"}));
  EXPECT_EQ(t.c.forms.score.State[5].items, std::vector<std::string>{" 最终分：1940金币"});
  EXPECT_EQ(t.c.forms.score.State[6].items, std::vector<std::string>{" 最终分：-600金币"});
  // The hero board right-aligns to 13 characters: "1940金币" is six, so seven spaces go in front.
  // The round number is padded to 12.
  EXPECT_EQ(t.c.forms.hero.Grade[1].items, std::vector<std::string>{"       1940金币"});
  EXPECT_EQ(t.c.forms.hero.Num.items, std::vector<std::string>{"           1"});
  EXPECT_EQ(st().round.RoundCount, 1);
  EXPECT_EQ(st().plays.RoomStake, 50);
}

TEST_F(Settling, WithoutWildCardsBombsAndTheRocketDoubleAndBadRanksAreLeftOut) {
  t.c.rules.WildCount = 0;
  // With no wild cards each listed bomb and the rocket read ×2, and the rocket shows even with
  // rank 0. The soft bomb of rank 2 and the hard bomb of rank 16 are left out.
  st().plays.BombLog = {8, HardBomb, 7, Rocket, 0, SoftBomb, 2, HardBomb, 16};
  ASSERT_FALSE(Receive(Result()));
  const auto upper = Upper(0);
  EXPECT_EQ(std::vector<std::string>(upper.begin() + 3, upper.begin() + 6),
            (std::vector<std::string>{"  7炸弹：  ×2", "   火箭：  ×2", ""}));
}

TEST_F(Settling, TheLandlordLineGoesIntoAllThreeColumnsWithItsVoiceThreeTimes) {
  ASSERT_FALSE(Receive(Result(true)));
  // Index 3 follows the stake line, the base line and the blank line.
  for (int s = 0; s < 3; ++s) EXPECT_EQ(Upper(s)[3], "地主打的： ×2");
  const auto files = t.sound.Files();
  EXPECT_EQ(std::count(files.begin(), files.end(), "vab1309.wav"), 3) << "bob's voice, he went out";
  EXPECT_NE(st().sound.PendingSound.find("sys160.wav"), std::string::npos);
}

TEST_F(Settling, BalancesLevelsAndCountsFollowTheRowsAndNeverFallBelowTheirFloors) {
  st().Profiles[0].Wealth = 300;
  st().Profiles[0].Points = 200;
  st().Profiles[2].Wins = std::numeric_limits<std::int32_t>::max();
  st().round.RoundCount = 32767;
  RoundResult m = Result();
  // Currency 2 turns every amount into 金条, as the captions below show.
  m.currency = 2;
  m.rows[2] = ResultRow{kRightMask, 1, 5, 40};
  ASSERT_FALSE(Receive(m));
  // Alice's 300 minus 1000 stops at 0; her points stop at 1, and her losses go from 1 to 2.
  EXPECT_EQ(st().Profiles[0].Wealth, 0);
  EXPECT_EQ(st().Profiles[0].Points, 1);
  EXPECT_EQ(st().Profiles[0].Losses, 2);
  EXPECT_EQ(st().Profiles[1].Wins, 3);
  // Bob's 19999 plus his net 1940 is 21939, the figure on his cash caption.
  EXPECT_EQ(st().Profiles[1].Wealth, 19999 + 1940);
  EXPECT_EQ(st().Profiles[2].Wins, std::numeric_limits<std::int32_t>::max()) << "a full counter stays full";
  EXPECT_EQ(st().round.RoundCount, 32767) << "the round counter stays at its largest";
  EXPECT_EQ(st().Seats[0].RoundScore, -1000);
  EXPECT_EQ(st().round.RoundPoints[1], 1940);
  EXPECT_EQ(main().Cash[0].caption, "0金条");
  EXPECT_EQ(main().Cash[1].caption, "21939金条");
  EXPECT_EQ(main().Level[1].caption, "第十二级");
  EXPECT_EQ(main().Level[0].caption, "第三级");
  EXPECT_EQ(main().Level[2].caption, "第四十级");
  EXPECT_EQ(Upper(1)[4], "   总分：2000金条");
}

TEST_F(Settling, TheRemainingCardsAreRevealedFaceUpAboveTheRevealLine) {
  ASSERT_FALSE(Receive(Result()));
  const SeatRecord& carol = st().Seats[2];
  EXPECT_TRUE(IsWild(carol.HandSlots[0].card)) << "wild cards first";
  for (int slot = 0; slot < 3; ++slot) {
    const Control& image = main().cardImage2[std::size_t(carol.HandSlots[std::size_t(slot)].imageIndex)];
    EXPECT_TRUE(image.visible) << slot;
    EXPECT_EQ(image.picture, CardFace(carol.HandSlots[std::size_t(slot)].card)) << slot;
    // The revealed cards stand one and a half card heights above y = 280.
    EXPECT_NEAR(image.top, 280 - 1.5 * image.height, 1e-9);
  }
  EXPECT_FALSE(main().shanImage[1].visible);
  EXPECT_FALSE(main().imgDipai[0].visible);
}

TEST_F(Settling, ARevealPastTheLastSlotEndsTheSettlementThere) {
  // Slot 18 lies past the last slot, so the settlement stops before the sheet is written or the
  // round is counted.
  st().trick.OpponentNextSlot[1] = 18;
  ASSERT_FALSE(Receive(Result()));
  EXPECT_TRUE(Upper(0).empty());
  EXPECT_EQ(st().round.RoundCount, 0);
}

TEST_F(Settling, TheBoardOpensTheReadyCountdownRunsAndSendsOneReady) {
  ASSERT_FALSE(Receive(Result()));
  EXPECT_TRUE(t.c.forms.score.visible);
  EXPECT_EQ(main().Sysmsg[0].items, std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
  EXPECT_EQ(main().Sysmsg[1].items, std::vector<std::string>{"游戏将在15秒内开始"});
  EXPECT_FALSE(st().round.RoundInProgress || st().round.RoundPrepared || st().round.ButtonPressed[2]);
  EXPECT_TRUE(st().link.TaskArmed[ReadyCountdownTask]);
  EXPECT_EQ(main().Number[0].caption, "15");
  EXPECT_TRUE(main().Number[0].visible && main().Time_Img.visible);
  EXPECT_FALSE(main().lblBeishu.visible || main().lblDifen.visible);
  EXPECT_EQ(t.sound.Files().back(), "sys150.wav") << "the own seat lost";
  // Nothing is sent by 15.5 s into the 15-second countdown; by 16.5 s exactly one ready has gone.
  t.Advance(15500);
  EXPECT_TRUE(SentOf<wire::from_client::SeatStatus>(t).empty());
  t.Advance(1000);
  const auto ready = SentOf<wire::from_client::SeatStatus>(t);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_TRUE(ready[0].ready);
  EXPECT_TRUE(st().round.RoundPrepared);
  EXPECT_EQ(main().AnNiu[2].picture, 156) << "the continue face";
  EXPECT_FALSE(main().Number[0].visible);
  EXPECT_FALSE(st().link.TaskArmed[ReadyCountdownTask]);
  // Pressing the button after the automatic ready, then waiting 3 s, adds no second ready.
  t.Input("MainForm", "AnNiu", 2, InputKind::Click);
  t.Advance(3000);
  EXPECT_EQ(SentOf<wire::from_client::SeatStatus>(t).size(), 1u) << "one ready per round";
}

TEST_F(Settling, TheStartButtonDuringTheCountdownStopsItAndSendsTheOnlyReady) {
  ASSERT_FALSE(Receive(Result()));
  t.Advance(4000);
  // A click 4 s into the countdown sends the ready at once and closes the board; the 20 s that
  // follow send nothing more.
  t.Input("MainForm", "AnNiu", 2, InputKind::Click);
  t.Advance(20000);
  EXPECT_EQ(SentOf<wire::from_client::SeatStatus>(t).size(), 1u);
  EXPECT_FALSE(t.c.forms.score.visible);
}

TEST_F(Settling, ASpectatorGetsTheSheetButNoCountdownAndAMinimizedTableNoBoard) {
  st().launch.SpectatorMode = true;
  main().minimized = true;
  // Spectator mode and a minimised table together: the sheet is still filled, but no board,
  // countdown or ready follows.
  ASSERT_FALSE(Receive(Result()));
  EXPECT_FALSE(Upper(0).empty());
  EXPECT_FALSE(t.c.forms.score.visible);
  EXPECT_FALSE(st().link.TaskArmed[ReadyCountdownTask]);
  t.Advance(20000);
  EXPECT_TRUE(SentOf<wire::from_client::SeatStatus>(t).empty());
}

TEST(SheetText, FiguresPaddingLevelsAndRankLabels) {
  const std::pair<double, const char*> figures[] = {
      {0, "0"}, {1940, "1940"}, {-600, "-600"}, {1.5, "1.5"}, {-0.25, "-0.25"}, {9007199254740993.0, "9007199254740992"},
      {1e20, "100000000000000000000"}};
  for (const auto& [value, text] : figures) EXPECT_EQ(DecimalText(value), text) << value;
  EXPECT_EQ(RightAlign("12金币", 6), "  12金币");
  // RightAlign only pads; a text longer than the width is kept whole.
  EXPECT_EQ(RightAlign("123456", 4), "123456");
  EXPECT_EQ(LevelName(1), "第一级");
  EXPECT_EQ(LevelName(40), "第四十级");
  EXPECT_EQ(LevelName(0), "");
  EXPECT_EQ(LevelName(41), "");
  EXPECT_EQ(RankLabel(3), "  3");
  EXPECT_EQ(RankLabel(10), " 10");
  // Only levels 1 to 40 have names. Rank 15 reads as the card 2.
  EXPECT_EQ(RankLabel(15), "  2");
}

}  // namespace
}  // namespace zandorel::testing
