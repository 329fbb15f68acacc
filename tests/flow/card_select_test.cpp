// Choosing cards with the mouse: the left click raises and lowers an own card with its sounds, the
// right click on the cards or the table plays only while the own turn is open.
#include "flow/card_select.h"

#include <gtest/gtest.h>

#include "dealt_table.h"

namespace zandorel::testing {
namespace {

void MouseDown(FakeTable& t, const std::string& control, int index, int button) {
  InputEvent e;
  e.form = "MainForm";
  e.control = control;
  e.index = index;
  e.kind = InputKind::MouseDown;
  e.button = button;
  t.c.input.Dispatch(e);
}

TEST(Toggle, RaisesByAFifthAndLowersToTheRestingLineWithTheirSounds) {
  struct Case {
    bool small, effects;
    double rest, raised;
  };
  const Case cases[] = {{false, true, 565, 541}, {true, true, 441, 422.25}, {false, false, 565, 541}};
  for (const Case& k : cases) {
    DealtTable d(k.small);
    d.c.st.sound.EffectsOn = k.effects;
    d.Deal("3 4 5");
    const Control& card = d.m.cardImage0[1];
    const double left = card.left, width = card.width, height = card.height;
    const std::size_t sounds = d.t.sound.plays.size();
    MouseDown(d.t, "cardImage0", 1, 1);
    EXPECT_EQ(card.top, k.raised) << k.small;
    MouseDown(d.t, "cardImage0", 1, 1);
    EXPECT_EQ(card.top, k.rest) << k.small;
    MouseDown(d.t, "cardImage0", 1, 1);
    EXPECT_EQ(card.top, k.raised) << k.small;
    EXPECT_EQ(card.left, left);
    EXPECT_EQ(card.width, width);
    EXPECT_EQ(card.height, height);
    const std::vector<std::string> all = d.t.sound.Files();
    const std::vector<std::string> played(all.begin() + std::ptrdiff_t(sounds), all.end());
    const std::vector<std::string> want = {"sys020.wav", "sys030.wav", "sys020.wav"};
    EXPECT_EQ(played, k.effects ? want : std::vector<std::string>{}) << k.small;
  }
}

TEST(Toggle, ElementsOutsideTheHandStayPut) {
  DealtTable d;
  d.Deal("3 4 5");
  Control& spare = d.m.cardImage0[7];  // no slot shows it
  spare.top = 400;
  for (int index : {7, -1, 20, 99}) MouseDown(d.t, "cardImage0", index, 1);
  EXPECT_EQ(spare.top, 400);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.OwnSlotImage(i).top, 565);
}

// The right button plays the raised cards from the cards and both table pictures, and only while
// logged in with the own turn open and play allowed; otherwise the raised cards stay raised.
TEST(RightClick, PlaysOnlyWhileTheTurnIsOpen) {
  struct Case {
    bool loggedIn, turnOpen, mayPlay;
  };
  const Case cases[] = {{true, true, true}, {false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& k : cases) {
    for (const char* control : {"cardImage0", "Pic1", "Pic2"}) {
      DealtTable d;
      d.c.st.link.LoggedIn = k.loggedIn;
      d.c.rules.TurnOpen = k.turnOpen;
      d.c.st.round.MayPlay = k.mayPlay;
      d.Deal("3 4 9 9 K");
      d.RaiseSlots({2, 3});
      MouseDown(d.t, control, 4, 2);
      const bool plays = k.loggedIn && k.turnOpen && k.mayPlay;
      EXPECT_EQ(d.c.st.Seats[0].CardCount, plays ? 3 : 5) << control;
      if (!plays) {
        EXPECT_TRUE(IsRaised(d.c, 2)) << control;
        EXPECT_TRUE(IsRaised(d.c, 3)) << control;
      }
    }
  }
  // The left button on the table plays nothing.
  DealtTable d;
  d.Deal("3 4 9 9 K");
  d.RaiseSlots({2, 3});
  MouseDown(d.t, "Pic1", -1, 1);
  EXPECT_EQ(d.c.st.Seats[0].CardCount, 5);
}

TEST(TableSurfaces, ClickClosesTheBoardsTopBarClosesThePlayerCard) {
  DealtTable d;
  d.c.forms.score.visible = d.c.forms.hero.visible = d.c.forms.information.visible = true;
  d.t.Input("MainForm", "imgDinglan", -1, InputKind::MouseMove);
  EXPECT_FALSE(d.c.forms.information.visible);
  EXPECT_TRUE(d.c.forms.score.visible);
  d.t.Input("MainForm", "Pic1", -1, InputKind::Click);
  EXPECT_FALSE(d.c.forms.score.visible);
  EXPECT_FALSE(d.c.forms.hero.visible);
}

}  // namespace
}  // namespace zandorel::testing
