// The deal, the auction with its buttons, bubbles and clocks, and the landlord named.
#include "flow/deal_auction.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "flow/hand_display.h"
#include "session/round_reset.h"
#include "table_fixture.h"
#include "wire/from_client.h"

namespace zandorel::testing {
namespace {

using wire::from_server::BidEvent;
using wire::from_server::BidUpdate;
using wire::from_server::RoundStart;

// Seat masks as the server sends them; the bubble seats and landlord marks below show kOwn lands
// on seat 0, kLeft on seat 1 and kRight on seat 2.
constexpr std::uint8_t kOwn = 2, kLeft = 4, kRight = 1;

// Seventeen cards, low first as a server might send them; the 2s are wild.
RoundStart Deal() {
  // Cards are built with MakeCardCode(rank, suit bit, wild flag, id), so every card here keeps a
  // distinct id.
  RoundStart d;
  int id = 0;
  // Thirteen cards of suit 1, ranks 3 to 15 with ids 0 to 12; only the rank-15 card (id 12)
  // carries the wild flag.
  for (int r = 3; r <= 15; ++r) d.hand[std::size_t(id)] = MakeCardCode(r, 1, r == 15, id), ++id;
  d.hand[13] = MakeCardCode(3, 2, false, 13);
  d.hand[14] = MakeCardCode(4, 8, false, 14);
  // The two jokers, ranks 16 and 17, take ids 52 and 53, so rank 17 must sort first in a
  // high-first hand.
  d.hand[15] = MakeCardCode(16, 0, false, 52);
  d.hand[16] = MakeCardCode(17, 1, false, 53);
  // The same code as hand card id 12, so the announced wild card is one the own hand holds.
  d.wildCard = MakeCardCode(15, 1, true, 12);
  // An arbitrary value; the deal test only checks that it reaches auction.SecondCard unchanged.
  d.secondCard = 0x01020304;
  d.wildCount = 4;
  // Four wild 2s on suit bits 1, 2, 4 and 8; the first reuses id 12 and the others take 41 to 43,
  // so WildCards[3] is suit 8 with id 43.
  for (int s = 0; s < 4; ++s) d.wildCards[std::size_t(s)] = MakeCardCode(15, 1 << s, true, s == 0 ? 12 : 40 + s);
  return d;
}

// The bid is narrowed to one byte and the bottom cards are left empty; only a Landlord message
// fills them.
BidUpdate Bid(std::uint8_t mask, int bid, BidEvent e = BidEvent::SeatBid) {
  return {mask, std::uint8_t(bid), e, {}};
}

BidUpdate Landlord(std::uint8_t mask, int base) {
  BidUpdate m = Bid(mask, base, BidEvent::Landlord);
  // Three bottom cards, the last a wild 2 of suit 2, so naming the own seat landlord gives it a
  // second wild card to sort.
  m.bottomCards = {MakeCardCode(14, 2, false, 30), MakeCardCode(9, 4, false, 31), MakeCardCode(15, 2, true, 41)};
  return m;
}

class Auction : public LoggedInTable {
 protected:
  // Every case starts with all seats taken. With Wugo.left at 860, the clock stands at left 860
  // after the own bid. Sounds and window posts are cleared, so each case sees only what its own
  // messages cause.
  void SetUp() override {
    LoggedInTable::SetUp();
    SeatAll(*this);
    main().Wugo.left = 860;
    t.sound.plays.clear();
    t.windows.log.clear();
  }
  // Button k offers bid 10 * (k + 1) for k up to 2; button 3 is the no-bid button, which sends 0.
  // A button counts only when it is both visible and enabled.
  std::vector<int> ShownBidButtons() {
    std::vector<int> out;
    for (int k = 0; k < 4; ++k)
      if (main().btnJiaofen[std::size_t(k)].visible && main().btnJiaofen[std::size_t(k)].enabled) out.push_back(k);
    return out;
  }
  std::pair<double, double> ClockAt() { return {main().Time_Img.left, main().Time_Img.top}; }
  // Keeps every sent packet that decodes as a client Bid and skips the rest, so other traffic does
  // not disturb the count.
  std::vector<wire::from_client::Bid> SentBids() {
    std::vector<wire::from_client::Bid> out;
    for (const Packet& p : t.SentPackets())
      if (auto b = wire::Decode<wire::from_client::Bid>(p)) out.push_back(*b);
    return out;
  }
};

TEST_F(Auction, TheDealShowsTheOwnHandInPlainOrderTheFansAndTheBacks) {
  // Armed beforehand so the deal can be seen to turn the keep-alive timer off.
  t.c.forms.main.TimerKeepAlive.enabled = true;
  // Receive returns false when a message is handled normally; true means the table took the way
  // out to the lobby.
  ASSERT_FALSE(Receive(Deal()));
  const SeatRecord& own = st().Seats[0];
  ASSERT_EQ(own.CardCount, 17);
  EXPECT_EQ(t.windows.Posts(), std::vector<std::uint32_t>{1127});
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>{"sys010.wav"});
  // Right after the deal slot i shows image i, and the cards run high first when compared on their
  // low 16 bits.
  for (int i = 0; i < 17; ++i) {
    const HandSlot& slot = own.HandSlots[std::size_t(i)];
    EXPECT_EQ(slot.imageIndex, i);
    if (i > 0) {
      EXPECT_LE(slot.card & 0xFFFF, own.HandSlots[std::size_t(i - 1)].card & 0xFFFF) << "high first";
    }
  }
  EXPECT_EQ(RankOf(own.HandSlots[0].card), 17);
  EXPECT_EQ(RankOf(own.HandSlots[16].card), 3);
  for (int i = 0; i < 17; ++i) {
    const Control& image = main().cardImage0[std::size_t(i)];
    EXPECT_EQ(image.picture, CardFace(own.HandSlots[std::size_t(i)].card)) << i;
    // With anchor 500, 17 cards 90 wide overlap at 0.22 * 90 = 19.8 apart: the row spans 16 * 19.8
    // + 90 = 406.8, so card i sits at 296.6 + 19.8 * i.
    EXPECT_NEAR(image.left, RowLeft(500, 1.0f, 90, 17, i, 90), 1e-9);
    EXPECT_EQ(image.top, 565);
    EXPECT_TRUE(image.visible);
    if (i > 0) {
      EXPECT_GT(image.z, main().cardImage0[std::size_t(i - 1)].z);
    }
  }
  // The opponents get 17 cards as well, and their slot 19 already maps to image 19, ready for the
  // three bottom cards.
  for (int s = 1; s <= 2; ++s) {
    EXPECT_EQ(st().Seats[std::size_t(s)].CardCount, 17);
    EXPECT_EQ(st().Seats[std::size_t(s)].HandSlots[19].imageIndex, 19);
  }
  // Alice's 25000 gold picks the second back style.
  for (const Control& fan : main().shanImage) {
    EXPECT_TRUE(fan.visible);
    EXPECT_EQ(fan.picture, 276);
    EXPECT_EQ(fan.width, 206);
    EXPECT_EQ(fan.height, 159);
  }
  for (const Control& bottom : main().imgDipai) {
    EXPECT_TRUE(bottom.visible);
    EXPECT_EQ(bottom.picture, 260);
  }
  // The deal copies the wild card into the round state and the wild list into the rules; the last
  // wild is the suit-8 card with id 43.
  EXPECT_EQ(st().round.WildCard, MakeCardCode(15, 1, true, 12));
  EXPECT_EQ(st().auction.SecondCard, 0x01020304);
  EXPECT_EQ(t.c.rules.WildCount, 4);
  EXPECT_EQ(t.c.rules.WildCards[3], MakeCardCode(15, 8, true, 43));
  EXPECT_TRUE(st().round.RoundInProgress);
  EXPECT_TRUE(st().auction.PrevTrickAllowed);
  EXPECT_TRUE(st().trick.PlainOrderShown);
  EXPECT_TRUE(st().round.ButtonPressed[2]);
  EXPECT_FALSE(main().TimerKeepAlive.enabled);
  // Of the six Operation buttons only 3, 4 and 5 come up; button 3 is the one the hand display
  // uses to switch the sort order.
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(main().Operation[k].visible && main().Operation[k].enabled, k >= 3) << k;
}

// The deal reads a wealth of 9999 and picks the first back style. Raising the wealth to 10000
// before the landlord is named switches only the landlord's fan to the second style.
TEST_F(Auction, BackStyleFollowsTheOwnWealthWhenEachBackIsChosen) {
  st().Profiles[0].Wealth = 9999;
  ASSERT_FALSE(Receive(Deal()));
  EXPECT_EQ(main().shanImage[0].picture, 146);
  EXPECT_EQ(main().shanImage[0].width, 193);
  EXPECT_EQ(main().shanImage[0].height, 141);
  EXPECT_EQ(main().imgDipai[0].picture, 130);
  st().Profiles[0].Wealth = 10000;
  ASSERT_FALSE(Receive(Landlord(kLeft, 10)));
  EXPECT_EQ(main().shanImage[0].picture, 279) << "the left fan of 20, now in the second style";
  EXPECT_EQ(main().shanImage[1].picture, 146) << "the right fan keeps its picture";
}

// Bytes 8 to 11 hold the wild card with the most significant byte first: 0x0F, 0x04 read as 15 *
// 256 + 4 = 3844.
TEST(DealBytes, TheWildCardTravelsBigEndian) {
  Packet p = wire::from_server::Encode(Deal());
  for (std::size_t i = 8; i < 12; ++i) p[i] = 0;
  p[10] = 0x0F;
  p[11] = 0x04;
  LiveTable x;
  ASSERT_TRUE(x.Open());
  SeatAll(x);
  ASSERT_FALSE(x.Receive(p));
  EXPECT_EQ(x.st().round.WildCard, 3844);
}

// A deal that breaks a bound of the table takes the way out; the hand shown is never a wrong one.
TEST(DealBytes, DealsBeyondTheBoundsRestoreTheLobbyAndEnd) {
  // change edits the encoded packet in place; twice means the packet is received once normally
  // before the receive under check.
  struct Case {
    const char* what;
    std::function<void(Packet&)> change;
    bool twice = false;
  };
  // The hand starts at byte 16 with four bytes per card; for card 5 the suit sits at byte 36 and
  // the rank at byte 37.
  const Case cases[] = {
      {"five wild cards", [](Packet& p) { p[96] = 5; }},
      {"a negative wild card", [](Packet& p) { p[8] = 0x80; }},
      {"a negative second value", [](Packet& p) { p[12] = 0x80; }},
      {"a card of rank 0", [](Packet& p) { p[16 + 4 * 5 + 1] = 0; }},
      {"a card of rank 18", [](Packet& p) { p[16 + 4 * 5 + 1] = 18; }},
      {"a card of rank 3 with suit bit 16", [](Packet& p) { p[16 + 4 * 5] = 16, p[16 + 4 * 5 + 1] = 3; }},
      {"a second deal without the round put away", [](Packet&) {}, true},
  };
  // Each case runs on a fresh table, so the restore count can be compared against that table
  // alone.
  for (const Case& k : cases) {
    LiveTable x;
    ASSERT_TRUE(x.Open());
    SeatAll(x);
    Packet p = wire::from_server::Encode(Deal());
    k.change(p);
    if (k.twice) {
      ASSERT_FALSE(x.Receive(p));
    }
    const int restores = x.t.windows.Restores();
    // A broken deal makes Receive return true and restores the lobby exactly once.
    EXPECT_TRUE(x.Receive(p)) << k.what;
    EXPECT_EQ(x.t.windows.Restores(), restores + 1) << k.what;
  }
}

// With a wild count of 0 the rules keep the earlier wild list. Naming the landlord then hides the
// wild panel that was already showing.
TEST_F(Auction, NoWildCardsLeaveTheOldOnesAndShowNoneWhenTheLandlordIsNamed) {
  RoundStart plain = Deal();
  plain.wildCount = 0;
  plain.wildCard = 0;
  // The chained assignment seeds the old wild list and keeps its value for the comparison.
  const CardCode before = t.c.rules.WildCards[1] = MakeCardCode(7, 2, true, 20);
  main().Wugo.visible = true;
  ASSERT_FALSE(Receive(plain));
  EXPECT_EQ(t.c.rules.WildCards[1], before);
  ASSERT_FALSE(Receive(Landlord(kRight, 20)));
  EXPECT_FALSE(main().Wugo.visible);
  for (const Control& w : main().imgWugo) EXPECT_FALSE(w.visible);
}

// Each sub-code of the auction, from a fresh deal: who is asked next, with which buttons and clock.
TEST(AuctionSteps, EverySubCode) {
  struct Case {
    const char* what;
    std::vector<BidUpdate> before;
    BidUpdate m;
    std::vector<int> buttons;  // bid buttons up afterwards
    std::pair<double, double> clock;
    int armed;  // pump task armed for the clock, -1 none
    std::vector<std::string> sounds;
    int bubbleSeat;
    std::optional<int> bubble;  // picture of Speak(bubbleSeat)
    int baseScore;
    int clickBefore = -1;  // the own bid button pressed before the message
  };
  // Read together, the cases ask the seats in the order right, left, own. After the right seat the
  // clock stands at the left seat's place (0, 235). After the left, the own buttons and clock
  // (800, 550) come up. After the own bid, the clock moves to (860, 235).
  const Case cases[] = {
      {"the auction opens at the own seat", {}, Bid(kOwn, 0, BidEvent::AuctionOpen), {0, 1, 2, 3}, {800, 550},
       ReadyCountdownTask, {}, 0, {}, 0},
      {"the auction opens at the left seat; its bid byte is no score", {}, Bid(kLeft, 30, BidEvent::AuctionOpen), {},
       {0, 235}, TurnCountdownTask, {}, 0, {}, 0},
      {"the right seat bids 10, the left is asked", {Bid(kRight, 0, BidEvent::AuctionOpen)}, Bid(kRight, 10), {},
       {0, 235}, TurnCountdownTask, {"vab1301.wav"}, 2, 236, 10},
      {"the left seat bids 20, only 30 and no bid are offered", {Bid(kLeft, 0, BidEvent::AuctionOpen)}, Bid(kLeft, 20),
       {2, 3}, {800, 550}, ReadyCountdownTask, {"vab1302.wav"}, 1, 234, 20},
      {"the left seat does not bid, every bid is offered", {Bid(kLeft, 0, BidEvent::AuctionOpen)}, Bid(kLeft, 0),
       {0, 1, 2, 3}, {800, 550}, ReadyCountdownTask, {"sys080.wav"}, 1, 235, 0},
      {"the right seat does not bid", {Bid(kRight, 0, BidEvent::AuctionOpen)}, Bid(kRight, 0), {}, {0, 235},
       TurnCountdownTask, {"sys080.wav"}, 2, 238, 0},
      {"the own bid shows no bubble but its voice plays", {Bid(kOwn, 0, BidEvent::AuctionOpen)}, Bid(kOwn, 10), {},
       {860, 235}, TurnCountdownTask, {"vab0201.wav"}, 0, {}, 10, 0},
      {"the own no-bid is silent", {Bid(kOwn, 0, BidEvent::AuctionOpen)}, Bid(kOwn, 0), {}, {860, 235},
       TurnCountdownTask, {}, 0, {}, 0, 3},
      {"the right seat bids 30 after the landlord is named: the clock only",
       {Bid(kRight, 0, BidEvent::AuctionOpen), Landlord(kRight, 30)}, Bid(kRight, 30), {}, {0, 235},
       TurnCountdownTask, {"vab1303.wav"}, 2, 229, 30},
      {"the left seat's last bid after the landlord is named: no buttons for the own seat",
       {Bid(kLeft, 0, BidEvent::AuctionOpen), Landlord(kLeft, 10)}, Bid(kLeft, 10), {}, {0, 235}, -1,
       {"vab1301.wav"}, 1, 233, 10},
      {"sub-code 3 runs only the common steps", {Bid(kOwn, 0, BidEvent::AuctionOpen)}, Bid(kLeft, 20, BidEvent(3)),
       {0, 1, 2, 3}, {800, 550}, -1, {}, 0, {}, 20},
  };
  // For each case the table gets a fresh deal and the earlier messages are replayed. The optional
  // own click comes next, and sounds are cleared so only the message under check is heard.
  for (const Case& k : cases) {
    LiveTable x;
    ASSERT_TRUE(x.Open());
    SeatAll(x);
    MainForm& m = x.main();
    m.Wugo.left = 860;
    ASSERT_FALSE(x.Receive(Deal()));
    for (const BidUpdate& b : k.before) ASSERT_FALSE(x.Receive(b)) << k.what;
    // The own no-bid case clicks button 3 first, so the own echo that follows finds the buttons
    // already put away.
    if (k.clickBefore >= 0) x.t.Input("MainForm", "btnJiaofen", k.clickBefore, InputKind::Click);
    x.t.sound.plays.clear();
    ASSERT_FALSE(x.Receive(k.m)) << k.what;
    std::vector<int> buttons;
    for (int b = 0; b < 4; ++b)
      if (m.btnJiaofen[std::size_t(b)].visible) buttons.push_back(b);
    EXPECT_EQ(buttons, k.buttons) << k.what;
    EXPECT_EQ(std::make_pair(m.Time_Img.left, m.Time_Img.top), k.clock) << k.what;
    // An armed clock starts at "20" in green, with its digit 48 right of and 5 below the clock
    // image.
    if (k.armed >= 0) {
      EXPECT_TRUE(m.Time_Img.visible) << k.what;
      EXPECT_EQ(m.Number[0].left, k.clock.first + 48) << k.what;
      EXPECT_EQ(m.Number[0].top, k.clock.second + 5) << k.what;
      EXPECT_EQ(m.Number[0].caption, "20") << k.what;
      EXPECT_EQ(m.Number[0].forecolor, kClockGreen) << k.what;
    }
    // Exactly the expected countdown task is armed; -1 leaves both disarmed.
    for (int task : {TurnCountdownTask, ReadyCountdownTask})
      EXPECT_EQ(x.st().link.TaskArmed[std::size_t(task)], task == k.armed) << k.what << " task " << task;
    // The pending-bid flag follows whether any bid button is left for the own seat.
    EXPECT_EQ(x.st().round.BidPending, !k.buttons.empty()) << k.what;
    EXPECT_EQ(x.t.sound.Files(), k.sounds) << k.what;
    EXPECT_EQ(x.st().auction.BubbleSeat, k.bubbleSeat) << k.what;
    if (k.bubble) {
      EXPECT_TRUE(m.Speak[std::size_t(k.bubbleSeat)].visible) << k.what;
      EXPECT_EQ(m.Speak[std::size_t(k.bubbleSeat)].picture, k.bubble) << k.what;
    }
    EXPECT_EQ(x.st().auction.BaseScore, k.baseScore) << k.what;
    // Every message of the auction sets the voice digits by sex: alice is a woman.
    EXPECT_EQ(x.st().Profiles[0].VoiceDigit, 2) << k.what;
    EXPECT_EQ(x.st().Profiles[1].VoiceDigit, 3) << k.what;
  }
}

TEST_F(Auction, AnOpponentNamedLandlordTakesTheBottomAndTheMarks) {
  ASSERT_FALSE(Receive(Deal()));
  ASSERT_FALSE(Receive(Bid(kLeft, 0, BidEvent::AuctionOpen)));
  ASSERT_FALSE(Receive(Bid(kLeft, 20)));
  t.sound.plays.clear();
  ASSERT_FALSE(Receive(Landlord(kLeft, 20)));
  const AuctionState& a = st().auction;
  EXPECT_TRUE(a.LandlordKnown);
  // A named landlord starts with multiplier 1, and the base score label shows the bid from the
  // Landlord message.
  EXPECT_EQ(a.Multiplier, 1);
  EXPECT_EQ(main().lblDifen.caption, "20");
  EXPECT_EQ(main().lblBeishu.caption, "1");
  EXPECT_TRUE(main().lblDifen.visible && main().lblBeishu.visible);
  EXPECT_EQ(main().imgDipai[0].picture, CardFace(MakeCardCode(14, 2)));
  EXPECT_EQ(main().imgDipai[2].picture, CardFace(MakeCardCode(15, 2)));
  // IsLandlord marks the landlord with -1 and every other seat with 0.
  EXPECT_EQ(st().Seats[1].IsLandlord, -1);
  EXPECT_EQ(st().Seats[0].IsLandlord, 0);
  // The landlord seat goes from 17 to 20 cards, and its fan switches to a wider picture.
  EXPECT_EQ(st().Seats[1].CardCount, 20);
  EXPECT_EQ(main().shanImage[0].picture, 279);
  EXPECT_EQ(main().shanImage[0].width, 230);
  // The landlord marker's place depends on the seat: (250, 100) for the left seat, (130, 610) for
  // the own seat below.
  EXPECT_EQ(std::make_pair(main().imgDizhu.left, main().imgDizhu.top), std::make_pair(250.0, 100.0));
  EXPECT_TRUE(main().imgDizhu.visible);
  EXPECT_EQ(main().Speak[1].picture, 225);
  EXPECT_TRUE(main().Speak[1].visible);
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>{"vab1303.wav"});
  EXPECT_TRUE(main().Wugo.visible);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(main().imgWugo[std::size_t(i)].visible);
    EXPECT_EQ(main().imgWugo[std::size_t(i)].picture, CardFace(t.c.rules.WildCards[std::size_t(i)]));
  }
  EXPECT_EQ(st().Seats[0].CardCount, 17);
  // Once the landlord is known, the own rank-15 wild card moves to slot 0, ahead of the jokers
  // that led after the deal.
  EXPECT_EQ(RankOf(st().Seats[0].HandSlots[0].card), 15) << "the own hand is ordered wild cards first";
  // Naming the landlord leaves the turn clock off; it is armed again only by the first turn.
  EXPECT_FALSE(st().link.TaskArmed[TurnCountdownTask]) << "no clock until the first turn";
}

TEST_F(Auction, TheOwnLandlordGetsTheBottomCardsRaisedWithoutBubbleOrVoice) {
  ASSERT_FALSE(Receive(Deal()));
  ASSERT_FALSE(Receive(Bid(kOwn, 0, BidEvent::AuctionOpen)));
  t.sound.plays.clear();
  ASSERT_FALSE(Receive(Landlord(kOwn, 30)));
  const SeatRecord& own = st().Seats[0];
  ASSERT_EQ(own.CardCount, 20);
  EXPECT_EQ(own.IsLandlord, -1);
  EXPECT_TRUE(t.sound.Files().empty());
  EXPECT_FALSE(main().Speak[0].visible);
  EXPECT_EQ(std::make_pair(main().imgDizhu.left, main().imgDizhu.top), std::make_pair(130.0, 610.0));
  // The three bottom cards stand raised wherever the ordering put them; the rest rest on the line.
  std::vector<CardCode> raised;
  for (int i = 0; i < 20; ++i) {
    const HandSlot& slot = own.HandSlots[std::size_t(i)];
    const Control& image = main().cardImage0[std::size_t(slot.imageIndex)];
    EXPECT_TRUE(image.visible);
    EXPECT_EQ(image.picture, CardFace(slot.card)) << i;
    // A card counts as raised when it sits above HandBaseTop; a raised card stands 24 above the
    // 565 line.
    if (image.top < st().round.HandBaseTop) {
      EXPECT_EQ(image.top, 565 - 24);
      raised.push_back(slot.card);
    } else {
      EXPECT_EQ(image.top, 565);
    }
  }
  // Both sides are sorted, so the check holds wherever the ordering put the three bottom cards.
  std::sort(raised.begin(), raised.end());
  const BidUpdate named = Landlord(kOwn, 30);
  std::vector<CardCode> bottom(named.bottomCards.begin(), named.bottomCards.end());
  std::sort(bottom.begin(), bottom.end());
  EXPECT_EQ(raised, bottom);
  // Wild cards lead once the landlord is known: the wild 2 of hearts from the bottom and the own.
  EXPECT_TRUE(IsWild(own.HandSlots[0].card));
  EXPECT_TRUE(IsWild(own.HandSlots[1].card));
  // Twenty cards keep the 19.8 step, so the last card sits 19 * 19.8 = 376.2 right of the first.
  EXPECT_NEAR(main().cardImage0[19].left, main().cardImage0[0].left + 19 * 0.22 * 90, 1e-9);
}

TEST_F(Auction, ABidButtonSendsItsBidOnceAndPutsTheButtonsAway) {
  ASSERT_FALSE(Receive(Deal()));
  ASSERT_FALSE(Receive(Bid(kOwn, 0, BidEvent::AuctionOpen)));
  // Button 1 bids 20. The click hides all four buttons, so the next click on button 2 sends
  // nothing.
  t.Input("MainForm", "btnJiaofen", 1, InputKind::Click);
  t.Input("MainForm", "btnJiaofen", 2, InputKind::Click);  // hidden by the first click
  // The send is checked after 200 ms have passed, once any delayed send has gone out.
  t.Advance(200);
  ASSERT_EQ(SentBids().size(), 1u);
  EXPECT_EQ(SentBids()[0].bid, 20);
  EXPECT_EQ(SentBids()[0].seatMask, kOwn);
  EXPECT_TRUE(ShownBidButtons().empty());
  EXPECT_FALSE(st().round.BidPending);
  EXPECT_FALSE(st().link.TaskArmed[ReadyCountdownTask]);
  EXPECT_FALSE(main().Time_Img.visible);
  EXPECT_FALSE(main().Number[0].visible);
  EXPECT_TRUE(main().Speak[0].picture == std::nullopt) << "nothing is shown for the own bid before the echo";
}

TEST_F(Auction, TheNoBidButtonSendsZeroAndNothingIsSentWhileLoggedOut) {
  ASSERT_FALSE(Receive(Deal()));
  ASSERT_FALSE(Receive(Bid(kOwn, 0, BidEvent::AuctionOpen)));
  // While logged out the click has no effect, and all four buttons stay offered.
  st().link.LoggedIn = false;
  t.Input("MainForm", "btnJiaofen", 3, InputKind::Click);
  EXPECT_EQ(ShownBidButtons().size(), 4u);
  st().link.LoggedIn = true;
  t.Input("MainForm", "btnJiaofen", 3, InputKind::Click);
  t.Advance(200);
  ASSERT_EQ(SentBids().size(), 1u);
  EXPECT_EQ(SentBids()[0].bid, 0);
}

TEST_F(Auction, TheOwnBidClockCountsSilentlyAndBidsNothingWhenItRunsOut) {
  ASSERT_FALSE(Receive(Deal()));
  // The right seat bids 10 and the left passes, so the own seat is asked but offered only 20, 30
  // and no bid.
  ASSERT_FALSE(Receive(Bid(kRight, 0, BidEvent::AuctionOpen)));
  ASSERT_FALSE(Receive(Bid(kRight, 10)));
  ASSERT_FALSE(Receive(Bid(kLeft, 0)));
  ASSERT_EQ(ShownBidButtons(), (std::vector<int>{1, 2, 3}));
  t.sound.plays.clear();
  // After 15.4 s the 20-second clock shows 5 in red. At 20.4 s it shows 0, and the no-bid goes out
  // only one second later.
  t.Advance(15400);
  EXPECT_EQ(main().Number[0].caption, "5");
  EXPECT_EQ(main().Number[0].forecolor, kClockRed);
  t.Advance(5000);
  EXPECT_EQ(main().Number[0].caption, "0");
  EXPECT_TRUE(SentBids().empty()) << "0 shows for a second before the time-out";
  t.Advance(1000);
  ASSERT_EQ(SentBids().size(), 1u);
  EXPECT_EQ(SentBids()[0].bid, 0);
  EXPECT_TRUE(ShownBidButtons().empty());
  EXPECT_FALSE(st().round.BidPending);
  EXPECT_FALSE(main().Time_Img.visible);
  EXPECT_TRUE(t.sound.plays.empty()) << "the bid clock has no warning";
  // Three more seconds pass without a second bid, since the time-out fires once.
  t.Advance(3000);
  EXPECT_EQ(SentBids().size(), 1u);
}

TEST_F(Auction, AnotherSeatsClockWarnsSixTimesAndActsForNobody) {
  ASSERT_FALSE(Receive(Deal()));
  ASSERT_FALSE(Receive(Bid(kLeft, 0, BidEvent::AuctionOpen)));
  t.sound.plays.clear();
  // The clock of another seat runs out within 22 s. It plays six warnings, hides itself and
  // disarms its task, but sends nothing for that seat.
  t.Advance(22000);
  EXPECT_EQ(t.sound.Files(), std::vector<std::string>(6, "tishi.wav"));
  EXPECT_FALSE(main().Time_Img.visible);
  EXPECT_FALSE(st().link.TaskArmed[TurnCountdownTask]);
  // The countdown length in the rules matches the round's turn seconds.
  EXPECT_EQ(t.c.rules.CountdownSeconds, st().round.TurnSeconds);
  EXPECT_TRUE(SentBids().empty());
}

TEST_F(Auction, ABubbleStaysTwoSecondsAndTheNextReplacesItAtOnce) {
  ASSERT_FALSE(Receive(Deal()));
  ASSERT_FALSE(Receive(Bid(kRight, 0, BidEvent::AuctionOpen)));
  ASSERT_FALSE(Receive(Bid(kRight, 10)));
  EXPECT_TRUE(main().Speak[2].visible);
  // The left seat's bid 850 ms later removes the right seat's bubble at once rather than waiting
  // for its timer.
  t.Advance(850);
  ASSERT_FALSE(Receive(Bid(kLeft, 20)));
  EXPECT_FALSE(main().Speak[2].visible) << "the first bubble goes at once";
  EXPECT_TRUE(main().Speak[1].visible);
  // The new bubble is still up 1750 ms after its bid and gone by 2150 ms, so each bubble stays
  // about two seconds from its own message.
  t.Advance(1750);
  EXPECT_TRUE(main().Speak[1].visible);
  t.Advance(400);
  EXPECT_FALSE(main().Speak[1].visible);
  EXPECT_TRUE(st().link.TaskArmed[BubbleTask]) << "the bubble task stays armed";
}

TEST_F(Auction, TheRoundResetPutsTheBaseScoreAndBubbleBack) {
  ASSERT_FALSE(Receive(Deal()));
  ASSERT_FALSE(Receive(Bid(kRight, 0, BidEvent::AuctionOpen)));
  ASSERT_FALSE(Receive(Bid(kRight, 20)));
  ASSERT_EQ(st().auction.BaseScore, 20);
  // The round reset puts the base score back to 0 and the bubble seat back to seat 0.
  ResetTableDisplay(t.c);
  EXPECT_EQ(st().auction.BaseScore, 0);
  EXPECT_EQ(st().auction.BubbleSeat, 0);
}

TEST_F(Auction, TheStartButtonSendsOneReady) {
  // Both flags are cleared so that the start button is live; the first click sets RoundPrepared
  // and the second sends no further ready.
  st().round.ButtonPressed[2] = false;
  st().round.RoundPrepared = false;
  t.Input("MainForm", "AnNiu", 2, InputKind::Click);
  t.Input("MainForm", "AnNiu", 2, InputKind::Click);
  t.Advance(200);
  int readies = 0;
  // Only SeatStatus packets that are ready for the own seat mask are counted.
  for (const Packet& p : t.SentPackets())
    if (auto s = wire::Decode<wire::from_client::SeatStatus>(p)) readies += s->ready && s->seatMask == kOwn;
  EXPECT_EQ(readies, 1);
  EXPECT_TRUE(main().OK[0].visible);
  EXPECT_TRUE(st().round.RoundPrepared);
  EXPECT_EQ(main().AnNiu[2].picture, 156) << "the continue face";
}

}  // namespace
}  // namespace zandorel::testing
