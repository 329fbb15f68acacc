// The table window's frame: the skin pieces it is painted from, the two frame bars and the chrome.
#include <gtest/gtest.h>

#include "support/fake_table.h"
#include "chrome/layout.h"

namespace zandorel::testing {
namespace {

struct Rect {
  double left, top, width, height;
  bool operator==(const Rect&) const = default;
};
Rect Of(const Control& c) { return {c.left, c.top, c.width, c.height}; }

TEST(Frame, SkinPiecesNineSliceTheWholeWindow) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  const MainForm& m = t.c.forms.main;
  ASSERT_EQ(m.Skin.picture, kPictureSkin);
  struct Piece {
    Rect from, to;
  };
  // Corners copied, edges stretched: 120 at the sides and bottom, 300 for the title strip.
  const Piece want[] = {
      {{0, 0, 120, 300}, {0, 0, 120, 300}},           {{570, 0, 120, 300}, {15480, 0, 120, 300}},
      {{0, 3180, 120, 120}, {0, 11820, 120, 120}},    {{570, 3180, 120, 120}, {15480, 11820, 120, 120}},
      {{120, 0, 450, 300}, {120, 0, 15360, 300}},     {{120, 3180, 450, 120}, {120, 11820, 15360, 120}},
      {{0, 300, 120, 2880}, {0, 300, 120, 11520}},    {{570, 300, 120, 2880}, {15480, 300, 120, 11520}},
  };
  std::vector<SkinPiece> pieces = FramePieces(m);
  ASSERT_EQ(pieces.size(), std::size(want));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const SkinPiece& p = pieces[i];
    EXPECT_EQ((Rect{p.fromLeft, p.fromTop, p.fromWidth, p.fromHeight}), want[i].from) << i;
    EXPECT_EQ((Rect{p.left, p.top, p.width, p.height}), want[i].to) << i;
  }
}

TEST(Frame, BarsAndChromeByScreenClass) {
  struct Case {
    int w, h;
    Rect top, bottom;
  };
  // The bars are the title strip and the bottom edge beside the play area; where the play area
  // reaches the window's edge there is no bar to point at.
  const Case cases[] = {
      {1280, 1024, {120, 0, 15360, 300}, {120, 11820, 15360, 120}},
      {1280, 720, {120, 0, 15360, 0}, {120, 10800, 15360, 0}},
  };
  for (const Case& k : cases) {
    FakeTable t;
    t.system.screenW = k.w;
    t.system.screenH = k.h;
    ASSERT_TRUE(t.Start());
    const MainForm& m = t.c.forms.main;
    EXPECT_EQ(Of(m.imgDinglan), k.top) << k.h;
    EXPECT_EQ(Of(m.imgDilan), k.bottom) << k.h;
    EXPECT_TRUE(m.imgDinglan.twips && m.imgDilan.twips);
    // Beneath the drag strip and the chrome that lie on the title strip.
    EXPECT_LT(m.imgDinglan.z, m.LbMove.z);
    EXPECT_LT(m.imgDinglan.z, m.ImgIcon.z);
    // The window has no system frame, so its inner width is its whole width.
    const Control& close = m.ImgClose[0];
    EXPECT_EQ(close.left, m.width - close.width - 70);
    EXPECT_EQ(m.ImgMin[0].left, close.left - m.ImgMin[0].width - 30);
    EXPECT_EQ(m.LbMove.left + m.LbMove.width, m.ImgMin[0].left);
  }
}

}  // namespace
}  // namespace zandorel::testing
