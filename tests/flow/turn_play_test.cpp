// The playing half of a round: plays and passes of every seat, the multiplier, bubbles and sounds,
// the own turn's buttons, and the turn clock acting for the player.
#include "flow/turn_play.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "round_fixture.h"
#include "rules/multiplier.h"

namespace zandorel::testing {
namespace {

using wire::from_client::Play;

// Fixture on LoggedInTable: the round is started in SetUp, and wild_ decides whether wild cards
// are in play. A subclass must set wild_ before this SetUp runs.
class Playing : public LoggedInTable {
 protected:
  void SetUp() override {
    LoggedInTable::SetUp();
    StartPlaying(*this, wild_);
  }
  // Counts every play of the file in the fake sound's list, so repeated warnings are counted one
  // by one.
  int SoundsNamed(const std::string& file) {
    const auto files = t.sound.Files();
    return int(std::count(files.begin(), files.end(), file));
  }
  // Counts only the first CardCount slots, taking a card as raised when its image top is above
  // HandBaseTop.
  int Raised() {
    int n = 0;
    for (int i = 0; i < st().Seats[0].CardCount; ++i)
      n += main().cardImage0[std::size_t(st().Seats[0].HandSlots[std::size_t(i)].imageIndex)].top < st().round.HandBaseTop;
    return n;
  }
  // Lifts the image directly by a fifth of its height, the same offset RaiseCard uses (24 on a
  // 120-high card). Only the display is changed, and the client reads this back when it lowers
  // cards or plays.
  void RaiseSlot(int slot) {
    Control& image = main().cardImage0[std::size_t(st().Seats[0].HandSlots[std::size_t(slot)].imageIndex)];
    image.top = st().round.HandBaseTop - image.height / 5;
  }
  // Bob plays a single 6 and the turn passes to the own seat.
  void OwnTurnAfterASingle() {
    ASSERT_FALSE(Receive(Turn(kLeftMask, kOwnMask, Single, {Shown(6, 2, 20)})));
    // The sounds of bob's play are cleared, so a test that follows sees only what the own turn
    // does.
    t.sound.plays.clear();
  }
  // True by default; PlayingWithoutWildCards clears it before the round starts.
  bool wild_ = true;
};

class PlayingWithoutWildCards : public Playing {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which starts the round with this value.
    wild_ = false;
    Playing::SetUp();
  }
};

// HardBomb quadruples with wild cards in play and doubles without them, SoftBomb doubles either
// way, and Rocket quadruples only with a nonzero wild count. Other patterns leave the value alone.
// Results clamp at 32767, so 16384 × 2 and 8192 × 4 both give 32767.
TEST(Multiplier, BombsAndTheRocketRaiseItAndItStopsAtItsLargestValue) {
  struct Case {
    std::int16_t before;
    int pattern, wildCount;
    std::int16_t after;
  } cases[] = {
      {1, SoftBomb, 4, 2},   {1, SoftBomb, 0, 2},  {1, HardBomb, 4, 4},    {1, HardBomb, 0, 2},
      {1, Rocket, 2, 4},     {1, Rocket, 0, 2},    {3, Single, 4, 3},      {8, Pair, 0, 8},
      {16384, HardBomb, 4, 32767}, {16384, SoftBomb, 1, 32767}, {8192, Rocket, 1, 32767},
      {32767, Rocket, 0, 32767},   {4096, HardBomb, 4, 16384},
  };
  for (const Case& k : cases)
    EXPECT_EQ(RaiseMultiplier(k.before, k.pattern, k.wildCount), k.after) << k.before << " " << k.pattern;
  std::int16_t m = 1;
  // Quadrupling from 1 reaches 4^7 = 16384 after seven bombs. The eighth would be 65536, so it
  // clamps to kMaxMultiplier and stays there up to the twentieth.
  for (int bomb = 1; bomb <= 20; ++bomb) {
    m = RaiseMultiplier(m, HardBomb, 4);
    EXPECT_GT(m, 0) << "never wraps to a negative figure";
    if (bomb >= 8) EXPECT_EQ(m, kMaxMultiplier) << "the eighth quadrupling would pass 32767";
  }
}

TEST_F(Playing, AnOpponentsPlayLiesOnTheTableWithItsFrameAndBecomesThePlayToBeat) {
  // Carol on the right plays a pair of 5s, the second a wild 2 standing for a 5.
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, Pair, {Shown(5, 1, 3), Shown(15, 2, 41, 5)})));
  // Row 20 of TrickImages holds the seat's card count for this play, and rows 0 and 1 hold the
  // image indexes used. Carol's next free image slot moves on to 2.
  const TrickState& tr = st().trick;
  EXPECT_EQ(tr.TrickImages[20][2], 2);
  EXPECT_EQ(tr.TrickImages[0][2], 0);
  EXPECT_EQ(tr.TrickImages[1][2], 1);
  EXPECT_EQ(tr.OpponentNextSlot[1], 2);
  EXPECT_EQ(st().Seats[2].CardCount, 15);
  const Control& first = main().cardImage2[0];
  const Control& second = main().cardImage2[1];
  EXPECT_TRUE(first.visible && second.visible);
  EXPECT_EQ(first.picture, CardFace(MakeCardCode(5, 1)));
  EXPECT_EQ(second.picture, CardFace(MakeCardCode(15, 2))) << "a wild card shows its own face";
  // Carol's cards are 80 wide with a step of 0.22 × 80 = 17.6. The first card's left is 800 - 80 ×
  // 0.61 = 751.2, so the second is at 768.8.
  EXPECT_NEAR(first.left, 800 - 80 * (0.39 + 0.22), 1e-9);
  EXPECT_NEAR(second.left, first.left + 0.22 * 80, 1e-9);
  EXPECT_EQ(first.top, 280);
  EXPECT_EQ(std::make_pair(first.width, first.height), std::make_pair(80.0, 108.0));
  // The wild card gets the round's first frame.
  EXPECT_EQ(tr.WildFrameSlots[5][2], 1);
  EXPECT_EQ(tr.WildFrameSlots[0][2], 0);
  EXPECT_TRUE(main().imgWugokuang[0].visible);
  EXPECT_EQ(std::make_pair(main().imgWugokuang[0].left, main().imgWugokuang[0].top), std::make_pair(second.left, second.top));
  EXPECT_EQ(t.c.rules.LastPattern, Pair);
  EXPECT_EQ(t.c.rules.LastCount, 2);
  EXPECT_EQ(t.c.rules.LastRanks[0], 5);
  EXPECT_EQ(t.c.rules.LastRanks[1], 5) << "the wild card counts as the rank it stands for";
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>{"sys070.wav"});
  EXPECT_TRUE(main().shanImage[1].visible);
  EXPECT_EQ(main().shanImage[1].picture, 259 + 15) << "the fan follows the count (alice is wealthy)";

  // Carol's next play puts the pair on record and hides its frame.
  ASSERT_FALSE(Receive(Pass(kOwnMask, kLeftMask)));
  ASSERT_FALSE(Receive(Pass(kLeftMask, kRightMask)));
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, Single, {Shown(9, 1, 8)})));
  EXPECT_FALSE(main().cardImage2[0].visible);
  EXPECT_FALSE(main().imgWugokuang[0].visible);
  EXPECT_EQ(tr.PrevTrickImages[20][2], 2);
  EXPECT_EQ(tr.PrevTrickImages[1][2], 1);
  EXPECT_EQ(tr.TrickImages[0][2], 2);
  EXPECT_TRUE(main().cardImage2[2].visible);
}

TEST_F(Playing, TheOpeningPassIsSilentLaterPassesOfOthersAreHeardAndTheOwnEchoIsNot) {
  // The fixture's opening message was silent: bob's landlord bubble is still the one up.
  EXPECT_EQ(main().Speak[1].picture, 225);
  EXPECT_FALSE(st().plays.SuppressPassBubble);
  ASSERT_FALSE(Receive(Turn(kLeftMask, kRightMask, Single, {Shown(6, 2, 20)})));
  ASSERT_FALSE(Receive(Pass(kRightMask, kOwnMask)));
  EXPECT_TRUE(main().Speak[2].visible);
  EXPECT_EQ(main().Speak[2].picture, 238);
  EXPECT_EQ(SoundsNamed("sys080.wav"), 1);
  t.sound.plays.clear();
  // The own pass is only echoed back here: it plays no sound, takes carol's bubble down and sets
  // BubbleSeat to the own seat 0.
  ASSERT_FALSE(Receive(Pass(kOwnMask, kLeftMask)));
  EXPECT_TRUE(t.sound.Files().empty()) << "the own pass is silent";
  EXPECT_FALSE(main().Speak[2].visible) << "the own pass takes the last bubble down";
  EXPECT_EQ(st().auction.BubbleSeat, 0);
}

TEST_F(Playing, TheOwnTurnOpensThePlayControlsAndTheClock) {
  // Hint state set beforehand shows that a new own turn resets it: HintsBuilt goes back to false
  // and the cursor to 0.
  t.c.rules.HintsBuilt = true;
  t.c.rules.HintCursor = 3;
  OwnTurnAfterASingle();
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(main().Operation[std::size_t(k)].visible && main().Operation[std::size_t(k)].enabled) << k;
  EXPECT_FALSE(t.c.rules.HintsBuilt);
  EXPECT_EQ(t.c.rules.HintCursor, 0);
  EXPECT_TRUE(st().auction.OwnPlayTurn && st().round.MayPlay && t.c.rules.TurnOpen);
  EXPECT_TRUE(st().link.TaskArmed[TurnCountdownTask]);
  EXPECT_EQ(t.c.rules.CountdownSeconds, 20);
  EXPECT_EQ(main().Number[0].caption, "20");
  // The clock is placed at (800, 550), the own seat's spot; bob's spot in a later test is (0,
  // 235).
  EXPECT_EQ(std::make_pair(main().Time_Img.left, main().Time_Img.top), std::make_pair(800.0, 550.0));
  EXPECT_TRUE(main().Time_Img.visible && main().Number[0].visible);
  EXPECT_EQ(t.c.rules.LastPattern, Single) << "following bob's single";
  // A trick won by bob: the own seat leads.
  ASSERT_FALSE(Receive(Pass(kOwnMask, kRightMask)));
  // The lead flag on the turn clears LastPattern to 0, so the own seat leads instead of following.
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, 0, {}, true)));
  EXPECT_EQ(t.c.rules.LastPattern, 0);
}

TEST_F(Playing, PassWhileLeadingOnlySoundsWhileFollowingItSendsAndClosesTheTurn) {
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, 0, {}, true)));
  t.sound.plays.clear();
  // While leading, pass only plays its sound. Nothing is sent and the buttons stay up.
  t.Input("MainForm", "Operation", kOperationPass, InputKind::Click);
  t.Advance(100);
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>{"sys080.wav"});
  EXPECT_TRUE(SentOf<Play>(t).empty());
  EXPECT_TRUE(main().Operation[2].visible);

  ASSERT_FALSE(Receive(Turn(kOwnMask, kRightMask, 0, {}, true)));  // make the table lead elsewhere
  OwnTurnAfterASingle();
  // Two raised cards show that a pass while following lowers every raised card before the pass is
  // sent.
  RaiseSlot(0);
  RaiseSlot(3);
  t.Input("MainForm", "Operation", kOperationPass, InputKind::Click);
  t.Advance(100);
  const auto sent = SentOf<Play>(t);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].pass);
  EXPECT_EQ(sent[0].seatMask, kOwnMask);
  EXPECT_EQ(Raised(), 0);
  EXPECT_FALSE(st().link.TaskArmed[TurnCountdownTask]);
  EXPECT_FALSE(t.c.rules.TurnOpen);
  EXPECT_FALSE(main().Time_Img.visible);
  // After the turn closes, each button is back on its normal picture, so no pressed or hover image
  // is left showing.
  const int normal[] = {178, 181, 184};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(main().Operation[std::size_t(k)].visible || main().Operation[std::size_t(k)].enabled);
    EXPECT_EQ(main().Operation[std::size_t(k)].picture, normal[k]);
  }
}

TEST_F(Playing, HintWhileLeadingOnlySoundsAndWithNothingToBeatItPasses) {
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, 0, {}, true)));
  t.sound.plays.clear();
  // A hint while leading plays sys110 and raises nothing, as with HintPress reporting Nothing.
  t.Input("MainForm", "Operation", kOperationHint, InputKind::Click);
  t.Advance(100);
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>{"sys110.wav"});
  EXPECT_EQ(Raised(), 0);

  // Bob's rocket: nothing beats it, the hint passes for the player, without the pass sound.
  ASSERT_FALSE(Receive(Turn(kOwnMask, kLeftMask, 0, {}, true)));
  ASSERT_FALSE(Receive(Turn(kLeftMask, kOwnMask, Rocket, {Shown(16, 0, 60), Shown(17, 0, 61)})));
  t.sound.plays.clear();
  // Earlier sends are cleared, so the single packet counted is the pass that the hint sent in the
  // player's place, without the pass sound.
  t.socket.sent.clear();
  t.Input("MainForm", "Operation", kOperationHint, InputKind::Click);
  t.Advance(100);
  EXPECT_EQ(SoundsNamed("sys080.wav"), 0);
  const auto sent = SentOf<Play>(t);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].pass);
  EXPECT_FALSE(main().Operation[0].visible);
}

TEST_F(Playing, HintRaisesTheNextProposalAndDeselectLowersIt) {
  OwnTurnAfterASingle();
  // Following bob's single 6, one press raises one card, and deselect lowers it.
  t.Input("MainForm", "Operation", kOperationHint, InputKind::Click);
  EXPECT_EQ(Raised(), 1);
  t.Input("MainForm", "Operation", kOperationDeselect, InputKind::Click);
  EXPECT_EQ(Raised(), 0);
}

TEST_F(Playing, BombsRaiseTheMultiplierWithVoicesAndADelayedEffect) {
  // Four natural 7s from bob with wild cards in play quadruple the multiplier from 1 to 4. The
  // voice plays at once, while the delayed effect waits in PendingSound for TimerMusic; the test
  // accepts either of two files for it.
  ASSERT_FALSE(Receive(Turn(kLeftMask, kRightMask, HardBomb, {Shown(7, 1, 20), Shown(7, 2, 21), Shown(7, 4, 22), Shown(7, 8, 23)})));
  EXPECT_EQ(st().auction.Multiplier, 4);
  EXPECT_EQ(main().lblBeishu.caption, "4");
  EXPECT_EQ(st().plays.BombLog[0], 2);
  EXPECT_EQ(st().plays.BombLog[1], HardBomb);
  EXPECT_EQ(st().plays.BombLog[2], 7);
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>{"vab1304.wav"});
  const std::string later = st().sound.PendingSound.substr(st().sound.PendingSound.rfind('/') + 1);
  EXPECT_TRUE(later == "sys060.wav" || later == "sys040.wav") << later;
  EXPECT_TRUE(main().TimerMusic.enabled);
  EXPECT_TRUE(main().Speak[1].picture == 222 || main().Speak[1].picture == 223);
  EXPECT_TRUE(main().Speak[1].visible);

  t.sound.plays.clear();
  // Carol's rocket quadruples 4 to 16, shows her bubble 228 and takes bob's bubble down.
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, Rocket, {Shown(16, 0, 60), Shown(17, 0, 61)})));
  EXPECT_EQ(st().auction.Multiplier, 16);
  EXPECT_EQ(main().Speak[2].picture, 228);
  EXPECT_FALSE(main().Speak[1].visible);
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>{"vab1307.wav"}) << "carol is a man, 3 is his voice digit";
  EXPECT_EQ(st().sound.PendingSound.substr(st().sound.PendingSound.rfind('/') + 1), "sys060.wav");

  // With voices off, the own soft bomb (three 9s and a wild 2) doubles 16 to 32, plays nothing and
  // leaves TimerMusic off.
  st().sound.VoiceOn = false;
  t.sound.plays.clear();
  main().TimerMusic.enabled = false;
  ASSERT_FALSE(Receive(Turn(kOwnMask, kLeftMask, SoftBomb, {Shown(9, 1, 24), Shown(9, 2, 25), Shown(9, 4, 26), Shown(15, 2, 41, 9)})));
  EXPECT_EQ(st().auction.Multiplier, 32) << "the own bomb counts too";
  EXPECT_TRUE(t.sound.Files().empty()) << "without voices a bomb is silent";
  EXPECT_FALSE(main().TimerMusic.enabled);
}

TEST_F(PlayingWithoutWildCards, ABombWithoutWildCardsPlaysOnlyTheDelayedEffectAndDoubles) {
  // Without wild cards the hard bomb and the rocket each only double, 1 to 2 to 4. No voice plays;
  // only the delayed sys060 is queued.
  ASSERT_FALSE(Receive(Turn(kLeftMask, kRightMask, HardBomb, {Shown(7, 1, 20), Shown(7, 2, 21), Shown(7, 4, 22), Shown(7, 8, 23)})));
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, Rocket, {Shown(16, 0, 60), Shown(17, 0, 61)})));
  EXPECT_EQ(st().auction.Multiplier, 4);
  EXPECT_TRUE(t.sound.Files().empty());
  EXPECT_EQ(st().sound.PendingSound.substr(st().sound.PendingSound.rfind('/') + 1), "sys060.wav");
}

TEST_F(Playing, ManyBombsHoldTheMultiplierAtItsLargestAndTheLabelReadable) {
  for (int i = 0; i < 12; ++i) {
    const std::uint8_t actor = i % 2 ? kRightMask : kLeftMask;
    // Counts and free image slots are reset before each bomb so all four cards fit and no seat
    // empties its hand.
    st().Seats[1].CardCount = 20;
    st().Seats[2].CardCount = 20;
    st().trick.OpponentNextSlot = {0, 0};
    ASSERT_FALSE(Receive(Turn(actor, kOwnMask, HardBomb, {Shown(3 + i, 1, 0), Shown(3 + i, 2, 1), Shown(3 + i, 4, 2), Shown(3 + i, 8, 3)})));
    EXPECT_GT(st().auction.Multiplier, 0);
  }
  // Seven quadruplings give 16384, the eighth clamps, and the last four hold at 32767. BombLog[0]
  // grows by two per bomb, from 2 after one bomb to 24 after twelve.
  EXPECT_EQ(st().auction.Multiplier, 32767);
  EXPECT_EQ(main().lblBeishu.caption, "32767");
  EXPECT_EQ(st().plays.BombLog[0], 24);
  EXPECT_GE(main().lblBeishu.fontsize, kSmallestMultiplierFont);
}

TEST_F(Playing, ASeatEmptyingItsHandHidesItsFanAndIsMarkedWentOut) {
  // Carol holds exactly the two cards she plays, so her count reaches 0. She is recorded as
  // WentOutSeat 2 and her fan is hidden.
  st().Seats[2].CardCount = 2;
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, Pair, {Shown(5, 1, 3), Shown(5, 2, 4)})));
  EXPECT_EQ(st().round.WentOutSeat, 2);
  EXPECT_FALSE(main().shanImage[1].visible);
}

TEST_F(Playing, CardsRunningPastTheLastSlotStopTheShowingAndLeaveTheCounts) {
  // Bob's next free image is 19, the last of 20. The first card of the pair is shown there; the
  // second does not fit, so showing stops with the cursor still at 19 and his count left at 20.
  st().trick.OpponentNextSlot[0] = 19;
  ASSERT_FALSE(Receive(Turn(kLeftMask, kOwnMask, Pair, {Shown(5, 1, 3), Shown(5, 2, 4)})));
  EXPECT_EQ(st().trick.OpponentNextSlot[0], 19);
  EXPECT_EQ(st().Seats[1].CardCount, 20);
  EXPECT_TRUE(main().cardImage1[19].visible) << "the card that fits is shown";
}

TEST_F(Playing, ThePreviousTrickShowsForThreeSecondsAndCannotBeReopenedMeanwhile) {
  // Bob's wild 2 stands for an 8 and gets a frame. Carol follows, then bob's next play puts the
  // framed 8 on record.
  ASSERT_FALSE(Receive(Turn(kLeftMask, kRightMask, Single, {Shown(15, 2, 41, 8)})));
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, Single, {Shown(10, 1, 5)})));
  ASSERT_TRUE(main().cardImage1[1].visible == false && main().cardImage2[0].visible);
  ASSERT_FALSE(Receive(Turn(kLeftMask, kOwnMask, Single, {Shown(11, 1, 6)})));  // bob's 8 goes on record
  EXPECT_FALSE(main().imgWugokuang[0].visible);
  // The first press shows bob's previous play in place of his latest and starts Timerformer. While
  // PrevTrickAllowed is false, a second press changes nothing.
  t.Input("MainForm", "Operation", kOperationPrevTrick, InputKind::Click);
  EXPECT_TRUE(main().cardImage1[0].visible) << "bob's previous play";
  EXPECT_FALSE(main().cardImage1[1].visible) << "bob's latest play steps aside";
  EXPECT_FALSE(st().auction.PrevTrickAllowed);
  EXPECT_TRUE(main().Timerformer.enabled);
  t.Input("MainForm", "Operation", kOperationPrevTrick, InputKind::Click);
  EXPECT_TRUE(main().cardImage1[0].visible) << "a second press changes nothing";
  // After about three seconds the timer stops, the latest play comes back and presses are allowed
  // again. The wild card's frame stays hidden.
  t.Advance(3100);
  EXPECT_FALSE(main().Timerformer.enabled);
  EXPECT_FALSE(main().cardImage1[0].visible);
  EXPECT_TRUE(main().cardImage1[1].visible);
  EXPECT_TRUE(st().auction.PrevTrickAllowed);
  EXPECT_FALSE(main().imgWugokuang[0].visible) << "frames stay hidden after the view";
}

TEST_F(Playing, AnOwnLeadThatRunsOutPlaysTheLastSlotAsASingleAfterSixWarnings) {
  // An own lead with no action from the player: at 20.5 s nothing is sent yet, because the clock
  // shows 0 for a further second. By 21.5 s the last slot, the lowest card, goes as a single.
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, 0, {}, true)));
  t.sound.plays.clear();
  SeatRecord& own = st().Seats[0];
  const HandSlot last = own.HandSlots[std::size_t(own.CardCount - 1)];
  EXPECT_EQ(RankOf(last.card), 3) << "the lowest card in the plain order";
  t.Advance(20500);
  EXPECT_TRUE(SentOf<Play>(t).empty()) << "the clock shows 0 for a whole second first";
  t.Advance(1000);
  const auto sent = SentOf<Play>(t);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].pass);
  EXPECT_EQ(sent[0].count, 1);
  EXPECT_EQ(sent[0].pattern, Single);
  EXPECT_EQ(sent[0].cardIds[0], CardIdOf(last.card));
  EXPECT_EQ(sent[0].wildCount, 0);
  // The warning sound from SoundTable[6] plays six times before the card goes.
  EXPECT_EQ(SoundsNamed(st().sound.SoundTable[6].substr(st().sound.SoundTable[6].rfind('/') + 1)), 6);
  const Control& image = main().cardImage0[std::size_t(last.imageIndex)];
  EXPECT_TRUE(image.visible);
  // The timed-out card moves from the hand onto the table at top 400, at the table card width of
  // cardImage1. The hand goes from 17 to 16, and the countdown is reset to 20 for the next turn.
  EXPECT_EQ(image.top, 400);
  EXPECT_EQ(image.left, 500 - 45);
  EXPECT_EQ(image.width, main().cardImage1[0].width);
  EXPECT_EQ(st().trick.TrickImages[0][0], last.imageIndex);
  EXPECT_EQ(st().trick.TrickImages[20][0], 1);
  EXPECT_EQ(own.CardCount, 16);
  EXPECT_FALSE(st().round.MayPlay);
  EXPECT_FALSE(main().Operation[0].visible);
  EXPECT_FALSE(main().Time_Img.visible);
  EXPECT_FALSE(st().link.TaskArmed[TurnCountdownTask]);
  EXPECT_EQ(t.c.rules.CountdownSeconds, 20);
}

// After a re-login the server may replay what its clock did for the own seat while the link was
// down: the turn that still waited for the player closes, and a card the server played leaves the
// hand for the table. The echo of what the client did itself changes nothing more.
TEST_F(Playing, WhatTheServerDidForTheOwnSeatClosesTheTurnAndTakesTheCardsPlayed) {
  SeatRecord& own = st().Seats[0];
  // The own seat leads with slot 0 raised. The server's echo of a single lowest card takes that
  // card out of the hand onto the table, closes the turn and lowers the raised card.
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, 0, {}, true)));
  const HandSlot lowest = own.HandSlots[std::size_t(own.CardCount - 1)];
  RaiseSlot(0);
  ASSERT_FALSE(Receive(Turn(kOwnMask, kLeftMask, Single, {lowest.card})));
  EXPECT_EQ(own.CardCount, 16);
  for (int i = 0; i < own.CardCount; ++i) EXPECT_NE(own.HandSlots[std::size_t(i)].card, lowest.card);
  const Control& image = main().cardImage0[std::size_t(lowest.imageIndex)];
  EXPECT_TRUE(image.visible);
  EXPECT_EQ(image.top, 400) << "on the table, not in the hand";
  EXPECT_EQ(image.width, main().cardImage1[0].width);
  EXPECT_EQ(st().trick.TrickImages[0][0], lowest.imageIndex);
  EXPECT_EQ(st().trick.TrickImages[20][0], 1);
  EXPECT_FALSE(t.c.rules.TurnOpen || st().round.MayPlay || st().auction.OwnPlayTurn);
  EXPECT_EQ(Raised(), 0);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(main().Operation[std::size_t(k)].visible) << k;
  // The clock is bob's now, and it sends nothing when it runs out.
  EXPECT_TRUE(main().Time_Img.visible);
  EXPECT_EQ(std::make_pair(main().Time_Img.left, main().Time_Img.top), std::make_pair(0.0, 235.0));
  EXPECT_TRUE(st().link.TaskArmed[TurnCountdownTask]);
  // The clock now belongs to bob, and when it runs out it sends nothing for the own seat.
  t.Advance(22000);
  EXPECT_TRUE(SentOf<Play>(t).empty());

  // A pass the server made while the own seat followed.
  OwnTurnAfterASingle();
  // A pass echoed by the server while the own seat follows closes the turn and lowers the raised
  // card, but takes no card.
  RaiseSlot(1);
  ASSERT_FALSE(Receive(Pass(kOwnMask, kLeftMask)));
  EXPECT_EQ(own.CardCount, 16);
  EXPECT_FALSE(t.c.rules.TurnOpen || st().round.MayPlay);
  EXPECT_EQ(Raised(), 0);
  EXPECT_FALSE(main().Operation[0].visible);
  EXPECT_TRUE(main().Time_Img.visible) << "bob's clock";

  // The player's own lead: its echo takes nothing more from the hand.
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, 0, {}, true)));
  const HandSlot next = own.HandSlots[std::size_t(own.CardCount - 1)];
  // This time the own clock plays the lowest card itself, dropping the count to 15. The echo that
  // follows finds the card already on the table and leaves the count at 15.
  t.Advance(21500);
  ASSERT_EQ(own.CardCount, 15) << "the own clock played the lowest card";
  ASSERT_FALSE(Receive(Turn(kOwnMask, kLeftMask, Single, {next.card})));
  EXPECT_EQ(own.CardCount, 15);
  EXPECT_TRUE(main().cardImage0[std::size_t(next.imageIndex)].visible);
  EXPECT_EQ(st().trick.TrickImages[0][0], next.imageIndex);
}

TEST_F(Playing, ALastWildCardRunningOutStandsForItsOwnRankAndEndsTheHand) {
  ASSERT_FALSE(Receive(Turn(kRightMask, kOwnMask, 0, {}, true)));
  SeatRecord& own = st().Seats[0];
  // The hand is cut to one wild 2 with card id 42, copying slot 1's image into slot 0 so the slot
  // has a laid-out image.
  own.HandSlots[0] = own.HandSlots[1];
  own.HandSlots[0].card = MakeCardCode(15, 4, true, 42);
  own.CardCount = 1;
  // The time-out sends the wild card standing for its own rank 15 with its own suit bit. The hand
  // empties, so the own seat is marked as WentOutSeat 0, and no frame is drawn.
  t.Advance(21500);
  const auto sent = SentOf<Play>(t);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wildCount, 1);
  EXPECT_EQ(sent[0].cardIds[0], 42);
  EXPECT_EQ(sent[0].wilds[0].standsFor, 15);
  EXPECT_EQ(sent[0].wilds[0].suitBit, 4);
  EXPECT_EQ(sent[0].wilds[0].rank, 15);
  EXPECT_EQ(sent[0].wilds[0].wildFlag, 1);
  EXPECT_EQ(sent[0].wilds[0].cardId, 42);
  EXPECT_EQ(st().round.WentOutSeat, 0);
  EXPECT_FALSE(main().imgWugokuang[0].visible) << "no frame over the card of a time-out";
}

TEST_F(Playing, AFollowingTurnThatRunsOutPassesAndLowersTheRaisedCards) {
  OwnTurnAfterASingle();
  // A following turn that times out sends a pass and lowers the card raised by hand.
  RaiseSlot(2);
  t.Advance(21500);
  const auto sent = SentOf<Play>(t);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].pass);
  EXPECT_EQ(Raised(), 0);
}

TEST_F(Playing, AnotherSeatsClockRunsOutWithoutSendingAndAClosedSocketSendsNothing) {
  // Bob's clock expires after 22 s without a send, and the countdown task is disarmed.
  ASSERT_FALSE(Receive(Turn(kLeftMask, kRightMask, Single, {Shown(6, 2, 20)})));
  t.Advance(22000);
  EXPECT_TRUE(SentOf<Play>(t).empty());
  EXPECT_FALSE(st().link.TaskArmed[TurnCountdownTask]);

  OwnTurnAfterASingle();
  // With the socket closed, the own time-out sends nothing either.
  t.socket.state = sock::Closed;
  t.Advance(23000);
  EXPECT_TRUE(SentOf<Play>(t).empty()) << "a time-out on a closed socket sends nothing";
}

TEST_F(Playing, WithTurnSecondsZeroTheOwnTurnRunsOutAtTheFirstTick) {
  // With zero turn seconds the own turn expires on the task's first tick: nothing is sent by 0.9
  // s, and one play is sent by 1.2 s.
  st().round.TurnSeconds = 0;
  OwnTurnAfterASingle();
  t.Advance(900);
  EXPECT_TRUE(SentOf<Play>(t).empty());
  t.Advance(300);
  EXPECT_EQ(SentOf<Play>(t).size(), 1u);
}

}  // namespace
}  // namespace zandorel::testing
