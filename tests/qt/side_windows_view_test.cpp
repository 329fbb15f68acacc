// The small windows as the view draws them: a label that sizes itself shows its whole text where a
// plain one is cut at its box, and the boards' sheets keep their padded lines in columns.
#include <gtest/gtest.h>

#include <QImage>

#include "qt/form_view.h"
#include "ui/forms.h"

namespace zandorel::testing {
namespace {

QImage Shot(Form& f) {
  FormView view(f, false, [](const InputEvent&) {});
  view.Sync();
  return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rightmost column in which `with` differs from `without`, or -1.
int RightmostChange(const QImage& without, const QImage& with) {
  for (int x = with.width() - 1; x >= 0; --x)
    for (int y = 0; y < with.height(); ++y)
      if (with.pixel(x, y) != without.pixel(x, y)) return x;
  return -1;
}

void Open(Form& f, double widthPx, double heightPx) {
  f.loaded = f.visible = true;
  f.width = widthPx * 15;
  f.height = heightPx * 15;
}

TEST(SideWindowsView, ASelfSizingLabelShowsItsWholeText) {
  for (const bool autosize : {true, false}) {
    InformationForm f;
    Open(f, 400, 60);
    Control& value = f.Inf[0];
    value.autosize = autosize;
    value.left = 20;
    value.top = 10;
    value.width = 30;
    value.height = 24;
    value.forecolor = 0xFFFFFF;
    for (Control& caption : f.Label1) caption.caption.clear();
    const QImage empty = Shot(f);
    value.caption = "一二三四五六七八";
    const int right = RightmostChange(empty, Shot(f));
    ASSERT_GE(right, 0);
    if (autosize)
      EXPECT_GT(right, 20 + 30 + 60) << "eight characters at 12 points reach well past a 30-pixel box";
    else
      EXPECT_LE(right, 20 + 30) << "a plain label is cut at its box";
  }
}

// Right-aligned by spaces, lines of the same unit end in the same column whatever their digits.
TEST(SideWindowsView, PaddedSheetLinesEndInOneColumn) {
  std::vector<int> ends;
  for (const char* line : {"       -300金币", "       1200金币", "         10金币", "    -123456金币"}) {
    HeroForm f;
    Open(f, 300, 80);
    Control& list = f.Grade[0];
    list.left = 10;
    list.top = 10;
    list.width = 200;
    list.height = 40;
    list.fontsize = 10;
    list.fixedPitch = true;
    list.forecolor = 0xFFFFFF;
    const QImage empty = Shot(f);
    list.items = {line};
    ends.push_back(RightmostChange(empty, Shot(f)));
  }
  for (int end : ends) EXPECT_NEAR(end, ends[0], 1) << "the padded lines stand in columns";
  EXPECT_GT(ends[0], 10);
}

}  // namespace
}  // namespace zandorel::testing
