// The minimise and close pictures under the pointer, their clicks, and dragging the table window.
#include <gtest/gtest.h>

#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

class Chrome : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(t.Start()); }
  // The face each button shows: 1 normal, 2 hover, 3 pressed.
  int Face(const ControlArray& button) {
    for (int face = 1; face <= 3; ++face)
      if (button[0].picture == button[std::size_t(face)].picture) return face;
    return 0;
  }
  void Pointer(const std::string& control, InputKind kind) {
    bool array = control == "ImgMin" || control == "ImgClose";
    t.Input("MainForm", control, array ? 0 : -1, kind);
  }
  FakeTable t;
  MainForm& m = t.c.forms.main;
};

TEST_F(Chrome, FacesFollowThePointer) {
  struct Step {
    std::string control;
    InputKind kind;
    int minFace, closeFace;
    bool normal;
  };
  const Step steps[] = {
      {"ImgClose", InputKind::MouseMove, 1, 2, false},
      // The flag is clear: moving on to the other button changes nothing.
      {"ImgMin", InputKind::MouseMove, 1, 2, false},
      // The table is not the window's background.
      {"Pic1", InputKind::MouseMove, 1, 2, false},
      {"", InputKind::MouseMove, 1, 1, true},
      {"ImgMin", InputKind::MouseMove, 2, 1, false},
      {"LbMove", InputKind::MouseMove, 1, 1, true},
      {"ImgClose", InputKind::MouseMove, 1, 2, false},
      {"imgDinglan", InputKind::MouseMove, 1, 1, true},
      // Pressed face while down, hover face once up, wherever the pointer was let go.
      {"ImgMin", InputKind::MouseDown, 3, 1, true},
      {"ImgMin", InputKind::MouseUp, 2, 1, true},
      {"Pic1", InputKind::MouseMove, 2, 1, true},
      {"ImgClose", InputKind::MouseMove, 2, 2, false},
      {"imgDilan", InputKind::MouseMove, 1, 1, true},
  };
  ASSERT_TRUE(m.ChromeFacesNormal);
  ASSERT_EQ(Face(m.ImgMin), 1);
  ASSERT_EQ(Face(m.ImgClose), 1);
  int n = 0;
  for (const Step& s : steps) {
    Pointer(s.control, s.kind);
    EXPECT_EQ(Face(m.ImgMin), s.minFace) << "step " << n;
    EXPECT_EQ(Face(m.ImgClose), s.closeFace) << "step " << n;
    EXPECT_EQ(m.ChromeFacesNormal, s.normal) << "step " << n;
    ++n;
  }
}

TEST_F(Chrome, PressOnCloseReleasedOutsideKeepsTheHoverFaceUntilTheBackground) {
  Pointer("ImgClose", InputKind::MouseMove);
  Pointer("ImgClose", InputKind::MouseDown);
  EXPECT_EQ(Face(m.ImgClose), 3);
  // The view reports the release on the control that took the press, and no click.
  Pointer("ImgClose", InputKind::MouseUp);
  Pointer("Pic1", InputKind::MouseMove);
  EXPECT_EQ(Face(m.ImgClose), 2);
  EXPECT_FALSE(t.c.forms.frmExit.visible);
  Pointer("", InputKind::MouseMove);
  EXPECT_EQ(Face(m.ImgClose), 1);
}

TEST_F(Chrome, CloseActsAsTheExitButtonAndMinimiseMinimises) {
  Pointer("ImgClose", InputKind::Click);
  EXPECT_TRUE(t.c.forms.frmExit.visible);
  t.Input("MainForm", "AnNiu", 8, InputKind::Click);
  EXPECT_FALSE(t.c.forms.frmExit.visible);
  // Only the button on show acts; the face elements are never clicked.
  t.Input("MainForm", "ImgClose", 2, InputKind::Click);
  t.Input("MainForm", "ImgMin", 3, InputKind::Click);
  EXPECT_FALSE(t.c.forms.frmExit.visible);
  EXPECT_FALSE(m.minimized);
  Pointer("ImgMin", InputKind::Click);
  EXPECT_TRUE(m.minimized);
}

TEST_F(Chrome, DraggingTheStripHidesTheSideWindowsAndAsksToMoveTheWindow) {
  Forms& f = t.c.forms;
  std::vector<Form*> side = {&f.talk, &f.chuPai, &f.score, &f.hero, &f.vosSet};
  for (Form* w : side) w->loaded = w->visible = true;
  f.information.loaded = f.information.visible = true;
  f.frmExit.loaded = f.frmExit.visible = true;

  InputEvent right;
  right.form = "MainForm";
  right.control = "LbMove";
  right.kind = InputKind::MouseDown;
  right.button = 2;
  t.c.input.Dispatch(right);
  EXPECT_EQ(m.moveRequests, 0);
  EXPECT_TRUE(f.talk.visible);

  Pointer("LbMove", InputKind::MouseDown);
  EXPECT_EQ(m.moveRequests, 1);
  EXPECT_EQ(m.mousePointer, kPointerSizeAll);
  for (Form* w : side) {
    EXPECT_FALSE(w->visible) << w->Name();
    EXPECT_TRUE(w->loaded) << w->Name();
  }
  EXPECT_TRUE(f.information.visible);
  EXPECT_TRUE(f.frmExit.visible);

  Pointer("LbMove", InputKind::MouseMove);
  EXPECT_EQ(m.mousePointer, kPointerArrow);
  Pointer("LbMove", InputKind::MouseDown);
  EXPECT_EQ(m.moveRequests, 2);
}

}  // namespace
}  // namespace zandorel::testing
