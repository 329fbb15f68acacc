// The hands on the table: the own row, the own play put on the table with its wild frames, the
// redraw after the sort button, the revealed hands of the other seats, and a broken card face.
#include "flow/hand_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dealt_table.h"

namespace zandorel::testing {
namespace {

TEST(OwnHandRow, SeventeenCardsCentredOnTheAnchorEachOverTheLast) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  ResetTableDisplay(t.c);
  SeatRecord& own = t.c.st.Seats[0];
  MainForm& m = t.c.forms.main;
  own.CardCount = 17;
  for (int i = 0; i < 17; ++i) {
    own.HandSlots[std::size_t(i)].imageIndex = std::int16_t(16 - i);  // images in any order
    Control& image = m.cardImage0[std::size_t(16 - i)];
    image.width = 90;
    image.height = 120;
    image.top = t.c.st.round.HandBaseTop;
  }
  m.cardImage0[10].top = 0;  // slot 6 is raised
  LayOutOwnHand(t.c);
  for (int i = 0; i < 17; ++i) {
    const Control& image = m.cardImage0[std::size_t(16 - i)];
    EXPECT_NEAR(image.left, 296.6 + 0.22 * 90 * i, 1e-9) << i;
    EXPECT_EQ(image.top, i == 6 ? 565 - 24 : 565) << i;
    EXPECT_TRUE(image.visible);
    if (i > 0) {
      EXPECT_GT(image.z, m.cardImage0[std::size_t(17 - i)].z) << i;
    }
  }
  // The row is centred: its last card ends as far right of the anchor as the first starts left.
  const Control& first = m.cardImage0[16];
  const Control& last = m.cardImage0[0];
  EXPECT_NEAR((first.left + last.left + last.width) / 2, 500, 1e-9);
}

// Five of seventeen played: they lie at the own play anchor at the table-card size in reading order,
// and the twelve left close up around the own anchor.
TEST(OwnPlay, FiveOfSeventeenGoToThePlayAreaAndTheRestCloseUp) {
  struct Case {
    bool small;
    double playLeft, playStep, playTop, width, height;
    double handLeft, handStep, handTop;
  };
  const Case cases[] = {
      {false, 415.4, 17.6, 400, 80, 108, 346.1, 19.8, 565},
      {true, 324.90625, 13.75, 312, 62.5, 84.375, 270.765625, 15.46875, 441},
  };
  for (const Case& k : cases) {
    DealtTable d(k.small);
    d.Deal("3 4 5 6 7 9 9 10 J Q K A 2 3 4 5 BJ");
    const auto before = d.c.st.Seats[0].HandSlots;
    d.RaiseSlots({0, 1, 2, 3, 4});
    SubmitSelection(d.c);

    const auto& trick = d.c.st.trick.TrickImages;
    ASSERT_EQ(trick[kTrickCountRow][0], 5) << k.small;
    std::set<int> played;
    for (int t = 0; t < 5; ++t) {
      const int image = trick[std::size_t(t)][0];
      played.insert(image);
      const Control& card = d.m.cardImage0[std::size_t(image)];
      EXPECT_NEAR(card.left, k.playLeft + k.playStep * t, 1e-9) << k.small << t;
      EXPECT_EQ(card.top, k.playTop);
      EXPECT_EQ(card.width, k.width);
      EXPECT_EQ(card.height, k.height);
      EXPECT_TRUE(card.visible);
      EXPECT_EQ(card.picture, d.PictureOf(before[std::size_t(image)].card));
      // Each card lies over the one before it, and the cards lie over the own hand.
      if (t > 0) {
        EXPECT_GT(card.z, d.m.cardImage0[std::size_t(trick[std::size_t(t - 1)][0])].z);
      }
    }
    EXPECT_EQ(played, (std::set<int>{0, 1, 2, 3, 4}));

    const SeatRecord& own = d.c.st.Seats[0];
    ASSERT_EQ(own.CardCount, 12);
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(own.HandSlots[std::size_t(i)].card, before[std::size_t(i + 5)].card) << i;
      const Control& card = d.OwnSlotImage(i);
      EXPECT_NEAR(card.left, k.handLeft + k.handStep * i, 1e-9) << k.small << i;
      EXPECT_EQ(card.top, k.handTop);
      EXPECT_TRUE(card.visible);
    }
    EXPECT_EQ(own.HandSlots[12].imageIndex, -1);
    // A card on the table is no longer the player's to click.
    d.t.Input("MainForm", "cardImage0", 0, InputKind::MouseDown);
    EXPECT_EQ(d.m.cardImage0[0].top, k.playTop);
  }
}

// The frame over a wild card takes the next number across the three seats; a fifth wild card of a
// round would find no frame. The round reset clears what lies on the table.
TEST(OwnPlay, WildCardGetsTheNextFrameAcrossAllSeats) {
  struct Case {
    std::int16_t left, right;
    int frame;
    bool shown;
  };
  const Case cases[] = {{0, 0, 0, true}, {1, 0, 1, true}, {1, 2, 3, true}, {2, 2, 4, false}};
  for (const Case& k : cases) {
    DealtTable d;
    d.c.st.round.WildCard = MakeCardCode(12, 1, true);
    d.c.rules.WildCount = 4;
    auto& frames = d.c.st.trick.WildFrameSlots;
    frames[kWildFrameCountRow][1] = k.left;
    frames[kWildFrameCountRow][2] = k.right;
    d.Deal("3 5 *Q 9 K");
    d.RaiseSlots({1, 2});
    SubmitSelection(d.c);
    ASSERT_EQ(d.c.st.trick.TrickImages[kTrickCountRow][0], 2) << k.frame;
    const Control& wild = d.m.cardImage0[2];
    EXPECT_EQ(frames[0][0], k.frame);
    EXPECT_EQ(frames[kWildFrameCountRow][0], k.shown ? 1 : 0);
    for (int f = 0; f < 4; ++f) {
      const Control& frame = d.m.imgWugokuang[std::size_t(f)];
      EXPECT_EQ(frame.visible, k.shown && f == k.frame) << k.frame << f;
      if (!frame.visible) continue;
      EXPECT_EQ(frame.left, wild.left);
      EXPECT_EQ(frame.top, wild.top);
      EXPECT_EQ(frame.width, wild.width);
      EXPECT_EQ(frame.height, wild.height);
      EXPECT_GT(frame.z, wild.z);
    }

    d.c.st.trick.OpponentNextSlot = {3, 4};
    d.c.st.trick.PrevTrickImages[0][1] = 7;
    ResetTableDisplay(d.c);
    const TrickState cleared{};
    EXPECT_EQ(d.c.st.trick.TrickImages, cleared.TrickImages);
    EXPECT_EQ(d.c.st.trick.PrevTrickImages, cleared.PrevTrickImages);
    EXPECT_EQ(d.c.st.trick.WildFrameSlots, cleared.WildFrameSlots);
    EXPECT_EQ(d.c.st.trick.OpponentNextSlot, cleared.OpponentNextSlot);
  }
}

std::vector<int> HandRanks(const Client& c) {
  std::vector<int> out;
  for (int i = 0; i < c.st.Seats[0].CardCount; ++i) out.push_back(RankOf(c.st.Seats[0].HandSlots[std::size_t(i)].card));
  return out;
}

// The sort button switches between the grouped and the plain order; the pictures stay where they
// were and show their slot's new card, a raised card stays raised, and each card lies over the last.
TEST(SortButton, SwitchesOrdersRedrawingFacesInPlace) {
  DealtTable d;
  d.c.st.round.WildCard = MakeCardCode(12, 1, true);
  d.m.imgDizhu.visible = true;  // the landlord is known: wild cards lead
  d.c.st.trick.PlainOrderShown = true;
  d.Deal("*Q BJ 2 K J 9 9 9 8 7 5 5 4 4 3");
  const std::vector<int> plain = HandRanks(d.c);
  std::vector<double> lefts;
  for (int i = 0; i < 15; ++i) lefts.push_back(d.OwnSlotImage(i).left);
  d.RaiseSlots({3});  // the king

  auto check = [&d, &lefts](const char* when) {
    int lastZ = -1000000;
    for (int i = 0; i < 15; ++i) {
      const HandSlot& slot = d.c.st.Seats[0].HandSlots[std::size_t(i)];
      const Control& image = d.OwnSlotImage(i);
      EXPECT_EQ(image.picture, d.PictureOf(slot.card)) << when << i;
      EXPECT_EQ(image.left, lefts[std::size_t(i)]) << when << i;
      EXPECT_EQ(IsRaised(d.c, slot.imageIndex), RankOf(slot.card) == 13) << when << i;
      EXPECT_TRUE(image.visible);
      EXPECT_GT(image.z, lastZ) << when << i;
      lastZ = image.z;
    }
    // Fifteen cards reach under the location plate, which stays readable above them.
    EXPECT_GT(d.m.imgLocation.z, lastZ) << when;
    EXPECT_GT(d.m.Location.z, d.m.imgLocation.z) << when;
  };

  d.t.Input("MainForm", "Operation", 3, InputKind::Click);
  EXPECT_FALSE(d.c.st.trick.PlainOrderShown);
  EXPECT_EQ(HandRanks(d.c), (std::vector<int>{12, 9, 9, 9, 5, 5, 4, 4, 17, 15, 13, 11, 8, 7, 3}));
  check("grouped ");
  d.t.Input("MainForm", "Operation", 3, InputKind::Click);
  EXPECT_TRUE(d.c.st.trick.PlainOrderShown);
  EXPECT_EQ(HandRanks(d.c), plain);
  check("plain ");

  // Before the landlord is known the wild card sorts under its own rank.
  d.m.imgDizhu.visible = false;
  d.t.Input("MainForm", "Operation", 3, InputKind::Click);
  d.t.Input("MainForm", "Operation", 3, InputKind::Click);
  EXPECT_EQ(HandRanks(d.c), (std::vector<int>{17, 15, 13, 12, 11, 9, 9, 9, 8, 7, 5, 5, 4, 4, 3}));
}

TEST(SortButton, OnlyDuringARoundAndWhenLoggedIn) {
  for (int k = 0; k < 2; ++k) {
    DealtTable d;
    (k == 0 ? d.c.st.round.RoundInProgress : d.c.st.link.LoggedIn) = false;
    d.c.st.trick.PlainOrderShown = true;
    d.Deal("3 9 9 K");
    d.t.Input("MainForm", "Operation", 3, InputKind::Click);
    EXPECT_TRUE(d.c.st.trick.PlainOrderShown) << k;
    EXPECT_EQ(HandRanks(d.c), (std::vector<int>{3, 9, 9, 13})) << k;
  }
}

TEST(SortButton, FourteenCardsLeaveTheLocationBehind) {
  DealtTable d;
  d.c.st.trick.PlainOrderShown = true;
  d.Deal("BJ 2 K J 9 9 9 8 7 5 5 4 4 3");
  const int locationZ = d.m.imgLocation.z;
  d.t.Input("MainForm", "Operation", 3, InputKind::Click);
  EXPECT_EQ(d.m.imgLocation.z, locationZ);
  EXPECT_LT(d.m.imgLocation.z, d.OwnSlotImage(0).z);
}

// The settlement shows what a seat still holds: from its first unplayed slot, ordered, face up, in a
// row above its reveal line; slots past the last are never reached.
TEST(RevealedHand, RemainingCardsFaceUpAboveTheRevealLine) {
  struct Case {
    bool small;
    int seat, first, n;
    double left, step, top;
  };
  const Case cases[] = {
      {false, 1, 3, 5, 144.8, 17.6, 118},
      {false, 2, 0, 5, 724.8, 17.6, 118},
      {true, 1, 3, 5, 113.25, 13.75, 92.4375},
      {false, 1, 18, 5, 144.8, 17.6, 118},
  };
  for (const Case& k : cases) {
    DealtTable d(k.small);
    d.c.st.round.WildCard = MakeCardCode(12, 1, true);
    SeatRecord& seat = d.c.st.Seats[std::size_t(k.seat)];
    const auto cards = test::Cards("4 *Q BJ 9 4", 40);
    seat.CardCount = std::int16_t(k.n);
    for (int s = 0; s < kHandSlots; ++s) seat.HandSlots[std::size_t(s)].imageIndex = std::int16_t(s);
    for (int i = 0; i < k.n && k.first + i < kHandSlots; ++i) seat.HandSlots[std::size_t(k.first + i)].card = cards[std::size_t(i)];
    d.c.st.trick.OpponentNextSlot[std::size_t(k.seat - 1)] = std::int16_t(k.first);
    SortHand(d.c, k.seat, k.n, true, k.first);

    const ControlArray& images = k.seat == 1 ? d.m.cardImage1 : d.m.cardImage2;
    const int shown = std::min(k.n, kHandSlots - k.first);
    for (int s = 0; s < kHandSlots; ++s) {
      const Control& image = images[std::size_t(s)];
      const bool inRow = s >= k.first && s < k.first + shown;
      EXPECT_EQ(image.visible, inRow) << k.seat << s;
      if (!inRow) continue;
      EXPECT_NEAR(image.left, k.left + k.step * (s - k.first), 1e-9) << k.seat << s;
      EXPECT_EQ(image.top, k.top);
      EXPECT_EQ(image.picture, d.PictureOf(seat.HandSlots[std::size_t(s)].card));
    }
    if (k.first == 3) {
      std::vector<int> ranks;
      for (int s = 3; s < 8; ++s) ranks.push_back(RankOf(seat.HandSlots[std::size_t(s)].card));
      EXPECT_EQ(ranks, (std::vector<int>{12, 17, 9, 4, 4}));
    }
  }
}

// A card no picture exists for means the hand is broken: the table goes down and the lobby comes
// back, and no picture shows that card.
TEST(BrokenFace, TableDownLobbyBackNoWrongPicture) {
  const CardCode broken = MakeCardCode(2, 1, false, 99);  // rank 2 is no card
  for (int path = 0; path < 2; ++path) {
    DealtTable d;
    const int restores = d.t.windows.Restores();
    int element = 0;
    if (path == 0) {
      d.Deal("3 4 5");
      d.c.st.Seats[0].HandSlots[0].card = broken;  // sorts to the last slot, whose image shows the 5
      element = d.c.st.Seats[0].HandSlots[2].imageIndex;
      SortHand(d.c, 0, 3, false, 0);
    } else {
      SeatRecord& left = d.c.st.Seats[1];
      left.HandSlots[0] = {broken, 0};
      left.CardCount = 1;
      SortHand(d.c, 1, 1, true, 0);
    }
    const Control& image = path == 0 ? d.m.cardImage0[std::size_t(element)] : d.m.cardImage1[0];
    EXPECT_NE(image.picture, std::optional<int>(2)) << path;
    EXPECT_EQ(image.visible, path == 0) << path;
    EXPECT_TRUE(d.m.minimized) << path;
    EXPECT_EQ(d.t.windows.Restores(), restores + 1) << path;
  }
  DealtTable gone;
  gone.t.windows.lobbyExists = false;
  gone.c.st.Seats[1].HandSlots[0] = {broken, 0};
  EXPECT_THROW(SortHand(gone.c, 1, 1, true, 0), ProgramEnded);
}

}  // namespace
}  // namespace zandorel::testing
