/*
 * Tests for the own-turn play flow, run on an assembled Client whose socket is a fake. The fixture
 * puts the own seat at its turn by hand. Deal fills hand slots and card images, and Raise lifts
 * cards through their slots. SubmitSelection then reads the raised cards and does one of three
 * things: it sends a play, it shows the illegal-play notice, or it opens the FrmSelect chooser
 * when wild cards give more than one reading. Sent reads packets straight out of the send ring,
 * and Click goes through the client's input dispatcher, so chooser pages, cancels and picks are
 * exercised the way a player's clicks would be. Hint presses and the trimming of ten readings to
 * nine are covered at the end.
 */
#include "flow/table_play.h"
#include "flow/deal_auction.h"

#include <gtest/gtest.h>

#include "app/assemble.h"
#include "rules/cards.h"
#include "session/client.h"
#include "session/transport.h"
#include "support/fake_table.h"
#include "wire/from_client.h"
#include "automation/automation.h"

namespace zandorel {
namespace {

using test::Cards;
using test::Ranks;
using test::RanksOf;

using testing::FakeSocket;

// Builds a Ports value with only the socket set, so the Client member below can be initialised in
// one expression; every other port keeps its default.
Ports WithSocket(SocketPort* s) {
  Ports p;
  p.socket = s;
  return p;
}

// A table at the own turn: own seat mask 2, wild queens (four in the round), cards 90 × 120 resting
// at 565.
class TablePlay : public ::testing::Test {
 protected:
  // Declared before c because members are initialised in declaration order and c's constructor
  // receives this socket's address.
  FakeSocket socket;
  Client c{WithSocket(&socket)};
  // Shortcuts into c's forms; they bind after c is built, so they must stay declared after it.
  MainForm& m = c.forms.main;
  FrmSelect& f = c.forms.frmSelect;

  // The client is assembled first, and the turn state is then written straight into it, in place
  // of a deal and an auction.
  void SetUp() override {
    AssembleClient(c);
    socket.state = sock::Connected;
    c.st.Seats[0].SeatMask = 2;
    c.st.round.HandBaseTop = 565;
    c.st.round.MayPlay = true;
    c.st.round.TurnSeconds = 20;
    // The wild card of the round is set together with WildCount below; readings and hints count
    // the queens as wild from these two values.
    c.st.round.WildCard = MakeCardCode(12, 1, true);
    // Armed here so the tests can show that a submitted play disarms the countdown task.
    c.st.link.TaskArmed[TurnCountdownTask] = true;
    c.rules.TurnOpen = true;
    c.rules.WildCount = 4;
    // The form and picture sizes are the bases for centring: the illegal-play notice centres over
    // Pic1, giving left = 1500 + (15360 - width) / 2. The chooser centres over the whole form,
    // giving left = 1500 + (15600 - width) * 0.5.
    m.left = 1500;
    m.top = 900;
    m.width = 15600;
    m.height = 11940;
    m.Pic1.width = 15360;
    m.Pic1.height = 11520;
    // All three operation buttons start shown and enabled, so a closed turn can be seen to hide
    // and disable each of them.
    for (std::size_t k = 0; k < 3; ++k) m.Operation[k].visible = m.Operation[k].enabled = true;
    m.Time_Img.visible = true;
  }

  // Parses the text, then writes card i into slot i with image index i and lays each image out as
  // 90 × 120 at the resting top 565. Returns the parsed cards so tests can compare by card code
  // rather than by rank.
  std::vector<CardCode> Deal(const std::string& text) {
    auto cards = Cards(text);
    SeatRecord& own = c.st.Seats[0];
    own.CardCount = std::int16_t(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
      own.HandSlots[i] = {cards[i], std::int16_t(i)};
      Control& image = m.cardImage0[i];
      image.exists = image.visible = true;
      image.width = 90;
      image.height = 120;
      image.top = 565;
    }
    return cards;
  }

  // Takes slot positions, not image indexes, and maps each through HandSlots, so it still hits the
  // intended card after a sort or a played card has moved images between slots.
  void Raise(std::initializer_list<int> slots) {
    for (int s : slots) RaiseCard(c, c.st.Seats[0].HandSlots[std::size_t(s)].imageIndex);
  }

  // Sets the play to beat. The count comes from the number of ranks given, and the ranks fill
  // LastRanks from the front; for example, Follow(Straight, "3 4 5 6 7") gives LastCount 5.
  void Follow(int pattern, const std::string& ranks) {
    c.rules.LastPattern = std::int16_t(pattern);
    auto r = Ranks(ranks);
    c.rules.LastCount = std::int16_t(r.size());
    std::copy(r.begin(), r.end(), c.rules.LastRanks.begin());
  }

  // Steps from SendRead to SendWrite in strides of kPacketSize modulo kRingSize, and copies each
  // byte modulo kRingSize as well, so a packet that wraps round the ring end comes out whole.
  // SendRead is not advanced, so later calls still return earlier packets.
  std::vector<Packet> Sent() {
    std::vector<Packet> out;
    for (std::uint32_t at = c.st.rings.SendRead; at != c.st.rings.SendWrite; at = (at + kPacketSize) % kRingSize) {
      Packet p;
      for (std::size_t i = 0; i < kPacketSize; ++i) p[i] = c.st.rings.SendRing[(at + i) % kRingSize];
      out.push_back(p);
    }
    return out;
  }

  // Index -1 is for controls that are not in an array. The return value is Dispatch's, and tests
  // assert it is true where a handler should take the click.
  bool Click(const std::string& form, const std::string& control, int index = -1) {
    InputEvent e;
    e.form = form;
    e.control = control;
    e.index = index;
    return c.input.Dispatch(e);
  }

  // Collects captions of loaded labels in array order, whether they are visible or not; a chooser
  // unloaded after a time-out leaves one loaded label with an empty caption.
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (const Control& label : f.lbSelect)
      if (label.exists) out.push_back(label.caption);
    return out;
  }

  // Lists only labels a player could click: loaded, visible and enabled. A second-page label is
  // loaded but fails this test while the first page shows.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (std::size_t i = 0; i < f.lbSelect.size(); ++i)
      if (f.lbSelect[i].exists && f.lbSelect[i].visible && f.lbSelect[i].enabled) out.push_back(int(i));
    return out;
  }
};

// Raising lifts the image by a fifth of its 120 height, 24 units. Indexes -1, 20 and 25 fall
// outside the hand or the image array: they report not raised, and raising them changes nothing.
TEST_F(TablePlay, RaisedIsAboveTheRestingLine) {
  Deal("5 6");
  RaiseCard(c, 1);
  EXPECT_EQ(m.cardImage0[1].top, 565 - 24);
  EXPECT_TRUE(IsRaised(c, 1));
  EXPECT_FALSE(IsRaised(c, 0));
  LowerCard(c, 1);
  EXPECT_EQ(m.cardImage0[1].top, 565);
  EXPECT_FALSE(IsRaised(c, 1));
  EXPECT_FALSE(IsRaised(c, -1));
  EXPECT_FALSE(IsRaised(c, 20));
  RaiseCard(c, 25);  // outside the image array: nothing
}

// The sort moves the 3 from slot 0 to slot 2. The raised mark lives on the image top, and the
// image index travels with the card, so the card stays raised after both SortHand and
// GroupSortHand.
TEST_F(TablePlay, SortingTheOwnHandKeepsARaisedCardRaised) {
  auto cards = Deal("3 9 K");
  Raise({0});
  SortHand(c, 0, 3, true, 0);
  const SeatRecord& own = c.st.Seats[0];
  EXPECT_EQ(own.HandSlots[2].card, cards[0]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(IsRaised(c, i), i == 2) << i;
  GroupSortHand(c, 3, true);
  EXPECT_EQ(own.HandSlots[2].card, cards[0]);
  EXPECT_TRUE(IsRaised(c, 2));
}

// Slots 0, 1 and 3 are raised: the natural 9 and 5 come first in slot order, then the wild queen
// from slot 0, and wildCount counts only that queen. The unraised 8 is left out.
TEST_F(TablePlay, GatherTakesRaisedNaturalCardsThenWildCards) {
  auto cards = Deal("*Q 9 8 5");
  Raise({0, 1, 3});
  Selection sel = GatherSelection(c);
  ASSERT_EQ(sel.count, 3);
  EXPECT_EQ(sel.cards[0], cards[1]);
  EXPECT_EQ(sel.cards[1], cards[3]);
  EXPECT_EQ(sel.cards[2], cards[0]);
  EXPECT_EQ(sel.wildCount, 1);
}

// The first submit has nothing raised; the second has a card raised but the socket is still
// connecting. Neither one sends, shows the notice, closes the turn or takes cards from the hand.
TEST_F(TablePlay, NothingHappensWhenNotConnectedOrNothingRaised) {
  Deal("5 6");
  SubmitSelection(c);
  Raise({0});
  socket.state = sock::Connecting;
  SubmitSelection(c);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(c.forms.chuPai.visible);
  EXPECT_TRUE(c.rules.TurnOpen);
  EXPECT_EQ(c.st.Seats[0].CardCount, 2);
}

// No play to beat is set, so the pair of 9s is a lead with a single reading and is sent at once,
// with no chooser. The seat mask 2 comes from the fixture, and the countdown is reset to the
// round's 20 turn seconds.
TEST_F(TablePlay, LeadingWithOneReadingSendsAtOnceAndClosesTheTurn) {
  auto cards = Deal("K 9 9 5");
  Raise({1, 2});
  SubmitSelection(c);
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const auto play = wire::Decode<wire::from_client::Play>(sent[0]);
  ASSERT_TRUE(play) << wire::NameOf(play.error());
  EXPECT_EQ(play->seatMask, 2);
  EXPECT_FALSE(play->pass);
  EXPECT_EQ(play->count, 2);
  EXPECT_EQ(play->pattern, Pair);
  EXPECT_EQ(play->cardIds[0], CardIdOf(cards[1]));
  EXPECT_EQ(play->cardIds[1], CardIdOf(cards[2]));
  EXPECT_FALSE(c.rules.TurnOpen);
  EXPECT_EQ(c.rules.CountdownSeconds, 20);
  EXPECT_FALSE(c.st.link.TaskArmed[TurnCountdownTask]);
  EXPECT_FALSE(m.Time_Img.visible);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_FALSE(m.Operation[k].visible || m.Operation[k].enabled) << k;
  // The played cards left the hand; the rest moved down in order.
  const SeatRecord& own = c.st.Seats[0];
  ASSERT_EQ(own.CardCount, 2);
  EXPECT_EQ(own.HandSlots[0].card, cards[0]);
  EXPECT_EQ(own.HandSlots[1].card, cards[3]);
  // The 5 moved from slot 3 to slot 1 but keeps image 3, since images are not renumbered when
  // cards leave.
  EXPECT_EQ(own.HandSlots[1].imageIndex, 3);
  EXPECT_EQ(c.st.round.WentOutSeat, 0);  // untouched while cards remain (0 is also its start value)
}

TEST_F(TablePlay, AReadingComparedWithThePlayToBeatIsSentHighestFirst) {
  // The comparison sorts the reading in place; a lead is sent in the order it was read.
  auto cards = Deal("4 5 6 7 8");
  Raise({0, 1, 2, 3, 4});
  SubmitSelection(c);
  Follow(Straight, "3 4 5 6 7");
  // The first submit closed the turn, so it is reopened by hand before the follow.
  c.rules.TurnOpen = true;
  Deal("4 5 6 7 8");
  Raise({0, 1, 2, 3, 4});
  SubmitSelection(c);
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  for (int t = 0; t < 5; ++t) {
    // Card ids start at byte 20 of each packet. The lead goes out as 4, 5, 6, 7, 8; the follow,
    // compared against 3 to 7, goes out as 8 down to 4.
    EXPECT_EQ(sent[0][20 + std::size_t(t)], CardIdOf(cards[std::size_t(t)])) << t;
    EXPECT_EQ(sent[1][20 + std::size_t(t)], CardIdOf(cards[std::size_t(4 - t)])) << t;
  }
}

TEST_F(TablePlay, LastCardsPlayedMarkTheOwnSeatAsWentOut) {
  // Starting from -1 makes the later check of 0 prove that the empty hand wrote the own seat into
  // WentOutSeat.
  c.st.round.WentOutSeat = -1;
  Deal("7");
  Raise({0});
  SubmitSelection(c);
  EXPECT_EQ(c.st.Seats[0].CardCount, 0);
  EXPECT_EQ(c.st.round.WentOutSeat, 0);
}

TEST_F(TablePlay, WithoutMayPlayTheTurnClosesButNothingIsSentOrMoved) {
  // Without MayPlay the submit still closes the turn, but the packet and the removal of cards are
  // both skipped.
  c.st.round.MayPlay = false;
  Deal("7 8");
  Raise({0});
  SubmitSelection(c);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(c.rules.TurnOpen);
  EXPECT_EQ(c.st.Seats[0].CardCount, 2);
}

TEST_F(TablePlay, FollowingWithABeatingReadingSends) {
  // A single J beats the single 10, so the follow is sent.
  Follow(Single, "10");
  Deal("J 5");
  Raise({0});
  SubmitSelection(c);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TablePlay, NoPatternShowsTheNoticeCentredOverTheTable) {
  // A raised 5 and 8 form no pattern. The notice opens topmost and centred over Pic1, the raised
  // card stays raised, and the turn stays open for another try.
  Deal("5 8 K");
  Raise({0, 1});
  SubmitSelection(c);
  const ChuPaiForm& n = c.forms.chuPai;
  EXPECT_TRUE(n.visible);
  EXPECT_TRUE(n.topmost);
  EXPECT_EQ(n.caption, "出牌非法");
  EXPECT_DOUBLE_EQ(n.left, 1500 + (15360 - n.width) / 2);
  EXPECT_DOUBLE_EQ(n.top, 900 + (11520 - n.height) / 2);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(IsRaised(c, 0));
  EXPECT_TRUE(c.rules.TurnOpen);
  // A click on its label hides it.
  EXPECT_TRUE(Click("ChuPai", "Label1"));
  EXPECT_FALSE(n.visible);
}

// The notice is already loaded at left 42, and it opens there instead of being centred; the single
// J does not beat the A.
TEST_F(TablePlay, AReadingThatDoesNotBeatShowsTheNoticeWhereItStands) {
  Follow(Single, "A");
  Deal("J 5");
  c.forms.chuPai.loaded = true;
  c.forms.chuPai.left = 42;
  Raise({0});
  SubmitSelection(c);
  EXPECT_TRUE(c.forms.chuPai.visible);
  EXPECT_EQ(c.forms.chuPai.left, 42);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TablePlay, ChooserForTwoWildCardsWithFiveAndEight) {
  // Two wild queens with an 8 and a 5 read either as three 5s with the 8, or as three 8s with the
  // 5. The chooser opens centred over the whole form, disables the main form, and hides lbNext
  // because the two readings fit on one page.
  auto cards = Deal("*Q *Q 8 5");
  Raise({0, 1, 2, 3});
  SubmitSelection(c);
  EXPECT_TRUE(f.visible);
  EXPECT_TRUE(f.topmost);
  EXPECT_FALSE(m.enabled);
  EXPECT_DOUBLE_EQ(f.left, 1500 + (15600 - f.width) * 0.5);
  EXPECT_DOUBLE_EQ(f.top, 900 + (11940 - f.height) * 0.5);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"5558", "8885"}));
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
  EXPECT_FALSE(f.lbNext.visible);
  EXPECT_FALSE(f.lbNext.enabled);
  EXPECT_EQ(f.lbCancel.caption, "取 消");
  EXPECT_TRUE(Sent().empty());

  // Picking the second reading sends it with the natural 8 first, then the two wild cards, then
  // the 5. Each wild entry records the card id and the rank 8 it stands for, and the hand ends
  // empty.
  EXPECT_TRUE(Click("frmSelect", "lbSelect", 1));
  EXPECT_FALSE(f.visible);
  EXPECT_TRUE(m.enabled);
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const auto play = wire::Decode<wire::from_client::Play>(sent[0]);
  ASSERT_TRUE(play) << wire::NameOf(play.error());
  EXPECT_EQ(play->wildCount, 2);
  EXPECT_EQ(play->pattern, TriplesWithSingles);
  EXPECT_EQ(play->cardIds[0], CardIdOf(cards[2]));  // the 8
  EXPECT_EQ(play->cardIds[1], CardIdOf(cards[0]));  // a wild card
  EXPECT_EQ(play->cardIds[2], CardIdOf(cards[1]));  // the other wild card
  EXPECT_EQ(play->cardIds[3], CardIdOf(cards[3]));  // the 5
  EXPECT_EQ(play->wilds[0].standsFor, 8);
  EXPECT_EQ(play->wilds[0].cardId, CardIdOf(cards[0]));
  EXPECT_EQ(play->wilds[1].standsFor, 8);
  EXPECT_EQ(play->wilds[1].cardId, CardIdOf(cards[1]));
  EXPECT_EQ(c.st.Seats[0].CardCount, 0);
}

TEST_F(TablePlay, StateReportShowsTheReadings) {
  Deal("*Q *Q 8 5");
  Raise({0, 1, 2, 3});
  SubmitSelection(c);
  // The readings built by the submit stay in the client's rules, so the state report lists both
  // rows, each row's ranks following one leading number. HintsBuilt is false because no hint was
  // pressed.
  const std::string state = StateJson(c);
  EXPECT_NE(state.find("\"ReadingCount\":2"), std::string::npos) << state;
  EXPECT_NE(state.find("\"ReadingTable\":[[6,5,5,5,8],[6,8,8,8,5]]"), std::string::npos) << state;
  EXPECT_NE(state.find("\"WildCount\":4"), std::string::npos);
  EXPECT_NE(state.find("\"HintsBuilt\":false"), std::string::npos);
}

TEST_F(TablePlay, SixReadingsOnTwoPages) {
  // Two 5s with four wild cards give six readings. Four rows fit on a page, spaced 1.2 label
  // heights apart, and the second page reuses the first page's tops. No seventh label is loaded.
  Deal("5 5 *Q *Q *Q *Q");
  Raise({0, 1, 2, 3, 4, 5});
  SubmitSelection(c);
  ASSERT_EQ(c.rules.Readings.count, 6);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(f.lbNext.visible);
  EXPECT_TRUE(f.lbNext.enabled);
  EXPECT_EQ(f.lbNext.caption, "下一页");
  const double h = f.lbSelect[0].height;
  EXPECT_DOUBLE_EQ(f.lbSelect[1].top, f.lbSelect[0].top + 1.2 * h);
  EXPECT_DOUBLE_EQ(f.lbSelect[3].top, f.lbSelect[0].top + 3 * 1.2 * h);
  EXPECT_DOUBLE_EQ(f.lbSelect[4].top, f.lbSelect[0].top);  // the second page starts at the top
  EXPECT_DOUBLE_EQ(f.lbSelect[5].top, f.lbSelect[0].top + 1.2 * h);
  EXPECT_EQ(f.lbSelect[5].left, f.lbSelect[0].left);
  EXPECT_FALSE(f.lbSelect[6].exists);

  // lbNext toggles between the two pages, and its caption flips between the next-page and
  // previous-page texts.
  EXPECT_TRUE(Click("frmSelect", "lbNext"));
  EXPECT_EQ(f.lbNext.caption, "上一页");
  EXPECT_EQ(Shown(), (std::vector<int>{4, 5}));
  EXPECT_TRUE(Click("frmSelect", "lbNext"));
  EXPECT_EQ(f.lbNext.caption, "下一页");
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TablePlay, FiveReadingsShowTheFifthAtTheTopOfTheSecondPage) {
  // 8, 5 and 4 with three wilds give five readings. The fifth, a straight 4 to 9 with wilds
  // standing for 6, 7 and 9, sits alone at the top of page two.
  Deal("8 5 4 *Q *Q *Q");
  Raise({0, 1, 2, 3, 4, 5});
  SubmitSelection(c);
  ASSERT_EQ(c.rules.Readings.count, 5);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(f.lbNext.caption, "下一页");
  EXPECT_TRUE(Click("frmSelect", "lbNext"));
  EXPECT_EQ(Shown(), (std::vector<int>{4}));
  EXPECT_DOUBLE_EQ(f.lbSelect[4].top, f.lbSelect[0].top);
  EXPECT_EQ(f.lbNext.caption, "上一页");
  EXPECT_EQ(f.lbSelect[4].caption, "456789");
}

TEST_F(TablePlay, FourReadingsLeaveTheSecondPageEmpty) {
  // Four readings fill the first page exactly, yet lbNext stays enabled and leads to an empty
  // page.
  Deal("J K *Q *Q *Q");
  Raise({0, 1, 2, 3, 4});
  SubmitSelection(c);
  ASSERT_EQ(c.rules.Readings.count, 4);
  EXPECT_TRUE(f.lbNext.enabled);
  Click("frmSelect", "lbNext");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TablePlay, NineReadingsPutFiveOnTheSecondPageOnePlaceHigher) {
  // Nine readings put five on page two, starting one row above the first page's top: label 4 is at
  // top0 - 1.2h and label 8 at top0 + 3.6h. Label 8 reads 9 and 10 with the four wilds standing
  // for J, Q, K and A.
  Deal("10 9 *Q *Q *Q *Q");
  Raise({0, 1, 2, 3, 4, 5});
  SubmitSelection(c);
  ASSERT_EQ(c.rules.Readings.count, 9);
  const double h = f.lbSelect[0].height;
  EXPECT_DOUBLE_EQ(f.lbSelect[4].top, f.lbSelect[0].top - 1.2 * h);
  EXPECT_DOUBLE_EQ(f.lbSelect[8].top, f.lbSelect[0].top + 3 * 1.2 * h);
  Click("frmSelect", "lbNext");
  EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_EQ(f.lbSelect[8].caption, "910JQKA");
}

// Cancel unloads the chooser, re-enables the main form and leaves the cards raised with the turn
// open. A second submit builds the same two readings again.
TEST_F(TablePlay, CancelSendsNothingAndASecondRequestReopensTheSameReadings) {
  Deal("*Q *Q 8 5");
  Raise({0, 1, 2, 3});
  SubmitSelection(c);
  EXPECT_TRUE(Click("frmSelect", "lbCancel"));
  EXPECT_FALSE(f.visible);
  EXPECT_FALSE(f.loaded);
  EXPECT_TRUE(m.enabled);
  EXPECT_TRUE(Sent().empty());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsRaised(c, i));
  EXPECT_TRUE(c.rules.TurnOpen);
  SubmitSelection(c);
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"5558", "8885"}));
}

TEST_F(TablePlay, ChosenReadingThatDoesNotBeatShowsTheNotice) {
  // Score and hero forms are shown first, so the test can check that a rejected pick hides them.
  Follow(TriplesWithSingles, "7 7 7 3");
  c.forms.score.visible = c.forms.hero.visible = true;
  Deal("*Q *Q 8 5");
  Raise({0, 1, 2, 3});
  SubmitSelection(c);
  ASSERT_TRUE(f.visible);
  Click("frmSelect", "lbSelect", 0);  // 5-5-5 with 8 does not beat 7-7-7
  EXPECT_TRUE(c.forms.chuPai.visible);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(m.enabled);
  EXPECT_FALSE(c.forms.score.visible || c.forms.hero.visible);
  // The same raised cards are submitted again, and the second reading, three 8s with the 5, beats
  // three 7s with the 3 and is sent.
  SubmitSelection(c);
  Click("frmSelect", "lbSelect", 1);
  EXPECT_EQ(Sent().size(), 1u);
}

// The clock running out unloads the chooser as cancel does: a chooser opened later in the round starts
// afresh, on its first page, with only its own readings.
TEST_F(TablePlay, ATimeOutUnloadsTheChooserWhole) {
  // Page two is open when the clock runs out, so the test can check that the chooser starts again
  // on page one afterwards.
  Deal("8 5 4 *Q *Q *Q");
  Raise({0, 1, 2, 3, 4, 5});
  SubmitSelection(c);
  ASSERT_EQ(c.rules.Readings.count, 5);
  ASSERT_TRUE(Click("frmSelect", "lbNext"));
  ASSERT_EQ(Shown(), (std::vector<int>{4}));
  c.st.auction.OwnPlayTurn = true;
  c.rules.CountdownSeconds = 0;
  // With CountdownSeconds at 0 and OwnPlayTurn set, one run of the task plays the last slot, a
  // wild queen, as a single. The hand drops from six cards to five and the chooser is unloaded.
  RunTurnCountdownTask(c);
  EXPECT_FALSE(f.visible);
  EXPECT_FALSE(f.loaded);
  EXPECT_TRUE(m.enabled);
  EXPECT_EQ(c.st.Seats[0].CardCount, 5) << "the last slot went as a single";
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Captions(), (std::vector<std::string>{""}));
  EXPECT_EQ(f.lbNext.caption, "下一页");
  EXPECT_FALSE(f.lbNext.visible);

  // The next own turn: two readings, on the first page, and nothing of the five before.
  c.st.round.MayPlay = c.rules.TurnOpen = true;
  // The time-out can leave cards raised, so all are lowered before slots 0, 1, 3 and 4 are raised:
  // the 8, the 5 and two wild queens.
  LowerAllOwnCards(c);
  Raise({0, 1, 3, 4});
  SubmitSelection(c);
  ASSERT_TRUE(f.visible);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"5558", "8885"}));
  EXPECT_EQ(f.lbNext.caption, "下一页");
  EXPECT_FALSE(f.lbNext.visible);
  EXPECT_FALSE(f.lbSelect[4].visible);
}

// Label 4 is on the hidden second page and label 7 was never loaded. Neither click picks a
// reading, and the chooser stays open.
TEST_F(TablePlay, HiddenChooserLabelsTakeNoClicks) {
  Deal("5 5 *Q *Q *Q *Q");
  Raise({0, 1, 2, 3, 4, 5});
  SubmitSelection(c);
  Click("frmSelect", "lbSelect", 4);  // on the second page, not shown
  Click("frmSelect", "lbSelect", 7);  // not loaded
  EXPECT_TRUE(f.visible);
  EXPECT_TRUE(Sent().empty());
}

TEST(KeepChooserReadings, TenBecomeNineWithoutTheWeakestOfTheLastRepeatedPattern) {
  ReadingTable t;
  // Each row's first rank is 3 + i, so the rows start at 3 to 12. The last three rows share a
  // code; the one with the lowest start, 10, is dropped, the rows after it move up, and row 9 is
  // cleared to count 0.
  const int codes[10] = {9, 7, 7, 6, 4, 4, 4, 3, 3, 3};
  for (int i = 0; i < 10; ++i) t.rows[i] = test::MakeReading(codes[i], std::to_string(3 + i));
  t.count = 10;
  KeepChooserReadings(t);
  ASSERT_EQ(t.count, 9);
  std::vector<int> starts;
  for (int i = 0; i < 9; ++i) starts.push_back(t.rows[i].ranks[0]);
  EXPECT_EQ(starts, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 11, 12}));  // the straight at 10 is gone
  EXPECT_EQ(t.rows[9].count, 0);
  // Fewer than ten are kept as they are.
  KeepChooserReadings(t);
  EXPECT_EQ(t.count, 9);
}

TEST(KeepChooserReadings, LastPatternAloneLooksFurtherBack) {
  ReadingTable t;
  // The last code appears only once, so the trim looks back to the code shared by rows 6 to 8,
  // which start at 9, 10 and 11. The row starting at 9 goes, so row 6 now starts at 10 and the
  // lone last row moves to row 8.
  const int codes[10] = {7, 6, 6, 6, 6, 6, 4, 4, 4, 3};
  for (int i = 0; i < 10; ++i) t.rows[i] = test::MakeReading(codes[i], std::to_string(3 + i));
  t.count = 10;
  KeepChooserReadings(t);
  ASSERT_EQ(t.count, 9);
  EXPECT_EQ(t.rows[6].ranks[0], 10);  // the pair run at 9 is gone
  EXPECT_EQ(t.rows[8].pattern, 3);
}

TEST_F(TablePlay, TenReadingsOfferNine) {
  // Five wild cards (more than a deck gives) are the one way found to reach ten readings with a
  // pattern: the chooser then shows nine.
  c.rules.WildCount = 5;
  Deal("4 6 8 *Q *Q *Q *Q *Q");
  Raise({0, 1, 2, 3, 4, 5, 6, 7});
  SubmitSelection(c);
  EXPECT_EQ(c.rules.Readings.count, 9);
  EXPECT_EQ(Captions().size(), 9u);
  EXPECT_DOUBLE_EQ(f.lbSelect[4].top, f.lbSelect[0].top - 1.2 * f.lbSelect[0].height);
}

TEST_F(TablePlay, HintPressesWalkTheProposalsAndWrapRound) {
  Follow(Single, "10");
  // Following a single 10, each press raises one proposal and lowers the last one: the J in slot
  // 2, then the A, then the big joker, then back to the J. The second J in slot 3 is never
  // proposed on its own.
  Deal("BJ A J J 7 3");
  std::vector<int> raised;
  for (int press = 0; press < 4; ++press) {
    EXPECT_EQ(HintPress(c), HintOutcome::Raised);
    for (int i = 0; i < 6; ++i)
      if (IsRaised(c, i)) raised.push_back(i);
  }
  // J, A, the big joker, then J again.
  EXPECT_EQ(raised, (std::vector<int>{2, 1, 0, 2}));
  EXPECT_TRUE(c.rules.HintsBuilt);
}

TEST_F(TablePlay, HintForAPairTakesTheNineAndTheFirstWildCard) {
  // The 9 was raised by hand first. The first press raises the 9 with the first wild queen, and
  // the second press swaps to the two wild queens, lowering the 9.
  Follow(Pair, "5 5");
  Deal("*Q *Q 9");
  RaiseCard(c, 2);
  HintPress(c);
  EXPECT_TRUE(IsRaised(c, 0));
  EXPECT_FALSE(IsRaised(c, 1));
  EXPECT_TRUE(IsRaised(c, 2));
  HintPress(c);
  EXPECT_TRUE(IsRaised(c, 0));
  EXPECT_TRUE(IsRaised(c, 1));
  EXPECT_FALSE(IsRaised(c, 2));
}

TEST_F(TablePlay, HintPassesAfterTheRocketAndDoesNothingWhenLeading) {
  // With nothing to beat, a press does nothing and builds no proposals. Against a rocket it
  // reports a pass and raises no card.
  Deal("2 2 2 2");
  EXPECT_EQ(HintPress(c), HintOutcome::Nothing);
  EXPECT_FALSE(c.rules.HintsBuilt);
  Follow(Rocket, "SJ BJ");
  EXPECT_EQ(HintPress(c), HintOutcome::Pass);
  EXPECT_FALSE(IsRaised(c, 0));
}

TEST_F(TablePlay, HintsAreBuiltOncePerPlayToBeat) {
  // The second press reuses the proposals built by the first, even though slot 1 now holds a
  // different card. There are still two, the second still ranked 14.
  Follow(Single, "10");
  Deal("J A");
  HintPress(c);
  c.st.Seats[0].HandSlots[1].card = MakeCardCode(16, 0);  // the hand changes, the proposals do not
  HintPress(c);
  EXPECT_EQ(c.rules.Hints.count, 2);
  EXPECT_EQ(c.rules.Hints.rows[1].ranks[0], 14);
}

}  // namespace
}  // namespace zandorel
