// The layout run once the window shows: the button rows with their faces at rest, the speech bubbles,
// the fans, and the card-picture arrays made from their prototypes, at both scales; and nothing of it
// lies over a full own hand.
#include <gtest/gtest.h>

#include "chrome/layout.h"
#include "flow/hand_display.h"
#include "session/round_reset.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

struct Scale {
  bool small;
  double s;
  double ownWidth, ownHeight;  // card pictures as stored at this scale
};
const Scale kScales[] = {{false, 1.0, 92, 122}, {true, 0.78125, 72, 95}};

FakeTable& Started(FakeTable& t, const Scale& k) {
  if (k.small) t.UseSmallScreen();
  EXPECT_TRUE(t.Start());
  return t;
}

TEST(SecondPass, ButtonFacesAtRest) {
  for (const Scale& k : kScales) {
    FakeTable t;
    const MainForm& m = Started(t, k).c.forms.main;
    const int operation[] = {178, 181, 184, 187, 189, 191};
    const int bid[] = {212, 214, 216, 184};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(m.Operation[i].picture, operation[i]) << k.s << i;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m.btnJiaofen[i].picture, bid[i]) << k.s << i;
    for (const Control& b : m.Operation) EXPECT_FALSE(b.visible);
    for (const Control& b : m.btnJiaofen) EXPECT_FALSE(b.visible);
  }
}

TEST(SecondPass, CardArraysCopyTheirPrototypes) {
  for (const Scale& k : kScales) {
    FakeTable t;
    const MainForm& m = Started(t, k).c.forms.main;
    for (const ControlArray* seat : {&m.cardImage0, &m.cardImage1, &m.cardImage2}) {
      const bool own = seat == &m.cardImage0;
      for (const Control& card : *seat) {
        EXPECT_TRUE(card.exists);
        EXPECT_FALSE(card.visible);
        EXPECT_EQ(card.width, own ? k.ownWidth : 80 * k.s) << k.s;
        EXPECT_EQ(card.height, own ? k.ownHeight : 108 * k.s) << k.s;
      }
    }
    for (const Control& frame : m.imgWugokuang) {
      EXPECT_EQ(frame.picture, kPictureWildFrame);
      EXPECT_EQ(frame.width, 80 * k.s);
      EXPECT_EQ(frame.height, 108 * k.s);
    }
    for (std::size_t s = 1; s < 3; ++s) {
      EXPECT_TRUE(m.Speak[s].exists);
      EXPECT_FALSE(m.Speak[s].visible);
      EXPECT_EQ(m.Speak[s].width, 89 * k.s) << "placed for the pass bubble until a bubble is shown";
    }
  }
}

bool Overlap(const Control& a, const Control& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// Every button, bubble and fan lies inside the table, and no button lies over a hand of twenty raised
// cards (the most the row ever holds, at its highest).
TEST(SecondPass, InsideTheTableAndClearOfTheOwnHand) {
  for (const Scale& k : kScales) {
    FakeTable t;
    Client& c = Started(t, k).c;
    MainForm& m = c.forms.main;
    ResetTableDisplay(c);
    SeatRecord& own = c.st.Seats[0];
    own.CardCount = 20;
    for (int i = 0; i < 20; ++i) {
      own.HandSlots[std::size_t(i)].imageIndex = std::int16_t(i);
      m.cardImage0[std::size_t(i)].top = 0;
    }
    LayOutOwnHand(c);
    std::vector<const Control*> placed;
    for (const ControlArray* row : {&m.Operation, &m.btnJiaofen, &m.AnNiu, &m.shanImage})
      for (const Control& b : *row) placed.push_back(&b);
    placed.push_back(&m.Speak[1]);
    placed.push_back(&m.Speak[2]);
    for (const Control* b : placed) {
      EXPECT_GE(b->left, 0);
      EXPECT_GE(b->top, 0);
      EXPECT_LE(b->left + b->width, 1024 * k.s + 1e-9);
      EXPECT_LE(b->top + b->height, 768 * k.s + 1e-9);
    }
    for (const ControlArray* row : {&m.Operation, &m.btnJiaofen})
      for (std::size_t i = 0; i < row->size(); ++i)
        for (const Control& card : m.cardImage0) EXPECT_FALSE(Overlap((*row)[i], card)) << k.s << " button " << i;
  }
}

}  // namespace
}  // namespace zandorel::testing
