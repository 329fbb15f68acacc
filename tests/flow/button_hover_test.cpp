// The three button rows under the pointer: each button takes its hover face once when the pointer
// comes onto it, and the bare table or the bottom bar gives every marked button its face at rest.
#include "flow/button_hover.h"

#include <gtest/gtest.h>

#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

struct Case {
  const char* row;
  int index;
  bool small;
  bool startLook;  // the start button before the first round of a sitting
  int normal, hover;
};

// Faces at rest and under the mouse, at both scales: the table buttons have a smaller set on small
// screens (the send button's two faces aside), the play and bid rows do not.
const Case kCases[] = {
    {"AnNiu", 0, false, false, 150, 151},     {"AnNiu", 0, true, false, 150, 151},
    {"AnNiu", 1, false, false, 152, 153},     {"AnNiu", 1, true, false, 283, 284},
    {"AnNiu", 2, false, true, 154, 155},      {"AnNiu", 2, false, false, 156, 157},
    {"AnNiu", 2, true, true, 285, 286},       {"AnNiu", 2, true, false, 287, 288},
    {"AnNiu", 8, false, false, 168, 169},     {"AnNiu", 8, true, false, 299, 300},
    {"Operation", 0, false, false, 178, 179}, {"Operation", 1, true, false, 181, 182},
    {"Operation", 2, false, false, 184, 185}, {"Operation", 3, false, false, 187, 188},
    {"Operation", 4, true, false, 189, 190},  {"Operation", 5, false, false, 191, 192},
    {"btnJiaofen", 0, false, false, 212, 213}, {"btnJiaofen", 1, true, false, 214, 215},
    {"btnJiaofen", 2, false, false, 216, 217}, {"btnJiaofen", 3, true, false, 184, 185},
};

bool Marked(const InputMarks& marks, const std::string& row, int i) {
  if (row == "AnNiu") return marks.ButtonHover.at(std::size_t(i));
  if (row == "Operation") return marks.OperationHover.at(std::size_t(i));
  return marks.BidHover.at(std::size_t(i));
}

TEST(ButtonHover, HoverFaceOnceThenRestOnTheBareTable) {
  for (const Case& k : kCases) {
    for (const char* bare : {"Pic1", "imgDilan"}) {
      FakeTable t;
      if (k.small) t.UseSmallScreen();
      ASSERT_TRUE(t.Start());
      t.c.st.round.StartPending = k.startLook;
      t.c.st.round.RoundCount = 0;
      Control& button = *t.c.forms.main.Find(k.row, k.index);
      t.Input("MainForm", k.row, k.index, InputKind::MouseMove);
      EXPECT_EQ(button.picture, k.hover) << k.row << k.index << k.small;
      EXPECT_TRUE(Marked(t.c.st.marks, k.row, k.index));
      // While marked, further moves over it load nothing.
      button.picture = 7;
      t.Input("MainForm", k.row, k.index, InputKind::MouseMove);
      EXPECT_EQ(button.picture, 7);
      t.Input("MainForm", bare, -1, InputKind::MouseMove);
      EXPECT_EQ(button.picture, k.normal) << k.row << k.index << k.small << bare;
      EXPECT_FALSE(Marked(t.c.st.marks, k.row, k.index));
    }
  }
}

// Only marked buttons are touched when the hover ends; the player card closes with it.
TEST(ButtonHover, EndTouchesOnlyMarkedButtons) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  MainForm& m = t.c.forms.main;
  m.AnNiu[3].picture = 7;
  m.Operation[1].picture = 7;
  m.btnJiaofen[2].picture = 7;
  t.Input("MainForm", "AnNiu", 5, InputKind::MouseMove);
  t.Input("MainForm", "btnJiaofen", 0, InputKind::MouseMove);
  t.c.forms.information.visible = true;
  t.Input("MainForm", "Pic1", -1, InputKind::MouseMove);
  EXPECT_EQ(m.AnNiu[3].picture, 7);
  EXPECT_EQ(m.Operation[1].picture, 7);
  EXPECT_EQ(m.btnJiaofen[2].picture, 7);
  EXPECT_EQ(m.AnNiu[5].picture, 162);
  EXPECT_EQ(m.btnJiaofen[0].picture, 212);
  EXPECT_FALSE(t.c.forms.information.visible);
  // Elements a row does not have are ignored.
  for (int index : {-1, 9, 100}) t.Input("MainForm", "AnNiu", index, InputKind::MouseMove);
  for (int index : {6, 4}) t.Input("MainForm", index == 6 ? "Operation" : "btnJiaofen", index, InputKind::MouseMove);
  EXPECT_EQ(t.c.st.marks.ButtonHover, (std::array<bool, 9>{}));
  EXPECT_EQ(t.c.st.marks.OperationHover, (std::array<bool, 6>{}));
  EXPECT_EQ(t.c.st.marks.BidHover, (std::array<bool, 4>{}));
}

// The start button hovered in its start look comes back in its continue look once the first press
// has cleared the start.
TEST(ButtonHover, StartButtonRestsInTheLookOfTheMoment) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.c.st.round.StartPending = true;
  t.c.st.round.RoundCount = 0;
  t.Input("MainForm", "AnNiu", 2, InputKind::MouseMove);
  EXPECT_EQ(t.c.forms.main.AnNiu[2].picture, 155);
  t.c.st.round.StartPending = false;
  t.Input("MainForm", "Pic1", -1, InputKind::MouseMove);
  EXPECT_EQ(t.c.forms.main.AnNiu[2].picture, 156);
}

}  // namespace
}  // namespace zandorel::testing
