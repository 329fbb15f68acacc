// The turn clock and the score sheet as the player sees them, offscreen at both scales: a side seat's
// clock leaves every pixel of that seat's head and labels as it was, its seconds are large figures
// drawn whole on the clock's plate, and the sheet's window is on the screen after a round.
#include <gtest/gtest.h>

#include <QImage>

#include "flow/deal_auction.h"
#include "flow/round_fixture.h"
#include "qt/form_view.h"

namespace zandorel::testing {
namespace {

QImage Shot(FormView& view) {
  view.Sync();
  return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a control of the table is drawn: the play area starts at Pic1's corner.
QRect OnScreen(const MainForm& m, const Control& c) {
  return QRectF(m.Pic1.left / 15.0 + c.left, m.Pic1.top / 15.0 + c.top, c.width, c.height).toAlignedRect();
}

bool SamePixels(const QImage& a, const QImage& b, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// The box of the green pixels (the seconds while more than five are left) inside r; empty when none.
QRect GreenFigures(const QImage& shot, const QRect& r) {
  QRect found;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.green() > 170 && c.red() < 110 && c.blue() < 110) found |= QRect(x, y, 1, 1);
    }
  return found;
}

TEST(TableViewClock, SideClocksLeaveTheirSeatAloneAndShowLargeSeconds) {
  for (const bool small : {false, true}) {
    for (int s : {1, 2}) {
      const std::string at = std::string(small ? "reduced" : "full") + " scale, seat " + std::to_string(s);
      LiveTable x;
      if (small) x.t.UseSmallScreen();
      ASSERT_TRUE(x.Open());
      StartPlaying(x, true);
      MainForm& m = x.main();
      FormView view(m, true, [](const InputEvent&) {});
      PlaceClock(x.t.c, s);
      StartClock(x.t.c, 20);
      const QImage with = Shot(view);
      m.Time_Img.visible = m.Number[0].visible = false;
      const QImage without = Shot(view);
      const auto r = std::size_t(s);
      for (const Control* part : {&m.Tou[r], &m.Nid[r], &m.Cash[r], &m.Level[r]})
        EXPECT_TRUE(SamePixels(with, without, OnScreen(m, *part))) << at;

      const QRect box = OnScreen(m, m.Number[0]);
      const QRect figures = GreenFigures(with, box);
      ASSERT_FALSE(figures.isEmpty()) << at << ": no seconds on the clock";
      EXPECT_GE(figures.height(), small ? 12 : 16) << at;
      EXPECT_GE(figures.width(), small ? 16 : 20) << at << ": two figures side by side";
      EXPECT_TRUE(box.adjusted(1, 1, -1, -1).contains(figures)) << at << ": the figures are cut at the plate's edge";
    }
  }
}

TEST(TableViewClock, TheSheetIsOnTheScreenAfterARound) {
  LiveTable x;
  ASSERT_TRUE(x.Open());
  StartPlaying(x, true);
  FormView sheet(x.t.c.forms.score, false, [](const InputEvent&) {});
  sheet.Sync();
  ASSERT_FALSE(sheet.isVisible());
  wire::from_server::RoundResult result;
  result.roomStake = 10;
  result.revealedMasks = {kLeftMask, kRightMask};
  result.rows = {wire::from_server::ResultRow{kLeftMask, 240, 232, 5}, wire::from_server::ResultRow{kOwnMask, -120, -120, 3},
                 wire::from_server::ResultRow{kRightMask, -120, -120, 2}};
  x.st().Seats[1].CardCount = 0;
  x.st().Seats[2].CardCount = 0;
  ASSERT_FALSE(x.Receive(result));
  sheet.Sync();
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.size(), QSize(int(x.t.c.forms.score.width / 15), int(x.t.c.forms.score.height / 15)));
}

}  // namespace
}  // namespace zandorel::testing
