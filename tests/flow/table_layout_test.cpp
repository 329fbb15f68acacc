// Where the turn flow puts the clocks and the speech bubbles, at both scales: a side seat's clock
// never lies over that seat's head, name, gold, level or ready mark, its fan at any size, the cards
// it has played (however many) or its hand revealed at the end; a bubble takes the size of its
// picture, keeps its corner on the speaker's side, and stays clear of the fans, the landlord marks,
// the advert panels and the clocks.
#include <gtest/gtest.h>

#include "chrome/layout.h"
#include "flow/deal_auction.h"
#include "flow/hand_display.h"
#include "flow/table_play.h"
#include "round_fixture.h"

namespace zandorel::testing {
namespace {

struct Box {
  double left, top, width, height;
};
Box BoxOf(const Control& c) { return {c.left, c.top, c.width, c.height}; }
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}
std::string Describe(const Box& b) {
  return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) + "x" + std::to_string(b.height);
}

struct Scale {
  bool small;
  double s;
};
const Scale kScales[] = {{false, 1.0}, {true, 0.78125}};

// Bob (left) is the landlord with twenty cards, carol (right) holds seventeen.
struct Table : LiveTable {
  explicit Table(const Scale& k) {
    if (k.small) t.UseSmallScreen();
    EXPECT_TRUE(Open());
    StartPlaying(*this, true);
  }
  // The clock of seat s as the turn flow places it: the picture and the seconds on it.
  std::vector<Box> Clock(int s) {
    PlaceClock(t.c, s);
    return {BoxOf(main().Time_Img), BoxOf(main().Number[0])};
  }
  // What a side seat shows of itself: head, name, gold, level, ready mark.
  std::vector<std::pair<std::string, Box>> Seat(int s) {
    const auto r = std::size_t(s);
    return {{"head", BoxOf(main().Tou[r])},
            {"name", BoxOf(main().Nid[r])},
            {"gold", BoxOf(main().Cash[r])},
            {"level", BoxOf(main().Level[r])},
            {"ready mark", BoxOf(main().OK[r])}};
  }
};

void ExpectClear(const std::vector<Box>& clock, const Box& other, const std::string& what) {
  for (const Box& part : clock) EXPECT_FALSE(Overlap(part, other)) << what << ": clock " << Describe(part) << " over " << Describe(other);
}

// Cards of a play: n cards of seat s, any faces (the client shows what the server names).
wire::from_server::TurnUpdate PlayOf(std::uint8_t actor, std::uint8_t next, int n) {
  wire::from_server::TurnUpdate m = Turn(actor, next, 3);
  for (int i = 0; i < n; ++i) m.cards[m.count++] = MakeCardCode(3 + i % 12, 1 << (i % 4), false, i);
  return m;
}

TEST(TableLayout, SideClocksLieClearOfTheirSeat) {
  for (const Scale& k : kScales) {
    for (int s : {1, 2}) {
      Table x(k);
      const std::string at = "scale " + std::to_string(k.s) + " seat " + std::to_string(s);
      const std::vector<Box> clock = x.Clock(s);
      for (const Box& part : clock) {
        EXPECT_GE(part.left, 0) << at;
        EXPECT_LE(part.left + part.width, 1024 * k.s + 1e-9) << at;
      }
      for (const auto& [what, box] : x.Seat(s)) ExpectClear(clock, box, at + " " + what);
      // Every fan a hidden hand can show, in both card backs, where the seat's fan lies.
      Control& fan = x.main().shanImage[std::size_t(s - 1)];
      for (int style = 0; style < 2; ++style)
        for (const DesignSize& size : kFanSizes[style])
          ExpectClear(clock, {fan.left, fan.top, size.width * k.s, size.height * k.s}, at + " fan");
    }
  }
}

TEST(TableLayout, SideClocksLieClearOfPlayedAndRevealedCards) {
  const std::uint8_t masks[3] = {kOwnMask, kLeftMask, kRightMask};
  for (const Scale& k : kScales) {
    for (int s : {1, 2}) {
      // From a single to the most a seat ever plays at once (the left seat, the landlord, holds 20).
      for (int n : {1, 2, 8, 12, s == 1 ? 20 : 17}) {
        Table x(k);
        const std::string at = "scale " + std::to_string(k.s) + " seat " + std::to_string(s) + " plays " + std::to_string(n);
        ASSERT_FALSE(x.Receive(PlayOf(masks[s], masks[(s + 2) % 3], n))) << at;
        ControlArray& cards = s == 1 ? x.main().cardImage1 : x.main().cardImage2;
        const std::vector<Box> clock = x.Clock(s);
        int shown = 0;
        for (const Control& card : cards) {
          if (!card.visible) continue;
          ++shown;
          ExpectClear(clock, BoxOf(card), at);
        }
        EXPECT_EQ(shown, n) << at;
      }
      // The hand revealed by the settlement, all seventeen cards of it.
      Table x(k);
      SeatRecord& seat = x.st().Seats[std::size_t(s)];
      seat.CardCount = 17;
      for (int i = 0; i < 17; ++i) seat.HandSlots[std::size_t(i)].card = MakeCardCode(3 + i % 13, 1 << (i % 4), false, i);
      SortHand(x.t.c, s, 17, true, 0);
      const std::vector<Box> clock = x.Clock(s);
      for (const Control& card : s == 1 ? x.main().cardImage1 : x.main().cardImage2)
        if (card.visible) ExpectClear(clock, BoxOf(card), "revealed hand of seat " + std::to_string(s));
    }
  }
}

TEST(TableLayout, TheSecondsHaveTheirPlateOnTheClock) {
  for (const Scale& k : kScales) {
    Table x(k);
    for (int s : {0, 1, 2}) {
      const std::vector<Box> clock = x.Clock(s);
      const Box& face = clock[0];
      const Box& seconds = clock[1];
      EXPECT_EQ(seconds.left, face.left + 48 * k.s);
      EXPECT_EQ(seconds.top, face.top + 5 * k.s);
      EXPECT_LE(seconds.left + seconds.width, face.left + face.width + 1e-9) << "the seconds stay on the plate";
      EXPECT_LE(seconds.top + seconds.height, face.top + face.height + 1e-9);
    }
    const Control& number = x.main().Number[0];
    EXPECT_GE(number.fontsize, k.small ? 14 : 18);
    EXPECT_TRUE(number.fontbold);
    EXPECT_EQ(number.alignment, kAlignCentre);
  }
}

TEST(TableLayout, BubblesTakeTheirPicturesSizeOnTheSpeakersSide) {
  const int landlordMarks[3][2] = {{130, 610}, {250, 100}, {650, 100}};
  for (const Scale& k : kScales) {
    Table x(k);
    MainForm& m = x.main();
    for (int s : {1, 2}) {
      const int pictures[] = {218 + 4 * s, 219 + 4 * s, 220 + 4 * s, 221 + 4 * s, 230 + 3 * s, 231 + 3 * s, 232 + 3 * s};
      double corner = -1, bottom = -1;
      for (int id : pictures) {
        const std::string at = "scale " + std::to_string(k.s) + " seat " + std::to_string(s) + " picture " + std::to_string(id);
        ShowBubble(x.t.c, s, id);
        const Control& bubble = m.Speak[std::size_t(s)];
        ASSERT_TRUE(bubble.visible) << at;
        EXPECT_EQ(bubble.picture, id) << at;
        EXPECT_DOUBLE_EQ(bubble.width, BubbleSize(id).width * k.s) << at;
        EXPECT_DOUBLE_EQ(bubble.height, BubbleSize(id).height * k.s) << at;
        // The corner towards the speaker stays put, whatever the picture's size.
        const double near = s == 1 ? bubble.left : bubble.left + bubble.width;
        if (corner < 0) corner = near, bottom = bubble.top + bubble.height;
        EXPECT_DOUBLE_EQ(near, corner) << at;
        EXPECT_DOUBLE_EQ(bubble.top + bubble.height, bottom) << at;
        const Box b = BoxOf(bubble);
        EXPECT_GE(b.top, 0) << at;
        for (int seat : {1, 2}) {
          const Control& fan = m.shanImage[std::size_t(seat - 1)];
          EXPECT_FALSE(Overlap(b, {fan.left, fan.top, 230 * k.s, 169 * k.s})) << at << " fan " << seat;
          EXPECT_FALSE(Overlap(b, {landlordMarks[seat][0] * k.s, landlordMarks[seat][1] * k.s, 64 * k.s, 64 * k.s})) << at;
          for (const Box& part : x.Clock(seat)) EXPECT_FALSE(Overlap(b, part)) << at << " clock " << seat;
          EXPECT_FALSE(Overlap(b, BoxOf(m.Tou[std::size_t(seat)]))) << at;
        }
        EXPECT_FALSE(Overlap(b, BoxOf(m.Bird))) << at;
        EXPECT_FALSE(Overlap(b, BoxOf(m.imgAd2))) << at;
        EXPECT_FALSE(Overlap(b, BoxOf(m.imgDipai[2]))) << at;
      }
    }
  }
}

}  // namespace
}  // namespace zandorel::testing
