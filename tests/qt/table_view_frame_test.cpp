// The table window on screen: its frame comes from the skin picture, and the pointer over the
// frame's bars reaches their handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "qt/form_view.h"
#include "qt/pictures.h"
#include "support/fake_table.h"
#include "chrome/layout.h"

namespace zandorel::testing {
namespace {

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

class LargeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Start());
    view = std::make_unique<FormView>(t.c.forms.main, true, [this](const InputEvent& e) { events.push_back(e); });
    view->Sync();
  }
  FakeTable t;
  std::unique_ptr<FormView> view;
  std::vector<InputEvent> events;
};

TEST_F(LargeTable, FrameIsPaintedFromTheSkin) {
  QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage skin = Picture(kPictureSkin).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(skin.isNull());
  const int w = shot.width(), h = shot.height();
  ASSERT_EQ(w, 1040);
  ASSERT_EQ(h, 796);
  struct Spot {
    int x, y, skinX, skinY;
  };
  // Bottom corners copied as they are; side edges stretched only along their length, so every
  // row of the window's side shows the skin's side column.
  std::vector<Spot> spots;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      spots.push_back({x, h - 8 + y, x, 212 + y});
      spots.push_back({w - 8 + x, h - 8 + y, 38 + x, 212 + y});
    }
    for (int y : {100, 400, 700}) {
      spots.push_back({x, y, x, 110});
      spots.push_back({w - 8 + x, y, 38 + x, 110});
    }
  }
  int wrong = 0;
  for (const Spot& s : spots) wrong += Distance(shot.pixel(s.x, s.y), skin.pixel(s.skinX, s.skinY)) > 8;
  EXPECT_EQ(wrong, 0) << "of " << spots.size();
}

TEST_F(LargeTable, PointerOverTheFrameBarsReachesThem) {
  struct Case {
    QPointF at;
    const char* control;
  };
  // Left of the drag strip above the icon; the middle of the bottom edge.
  for (const Case& k : {Case{{12, 1}, "imgDinglan"}, Case{{520, 790}, "imgDilan"}, Case{{520, 400}, "Pic1"}}) {
    events.clear();
    QMouseEvent move(QEvent::MouseMove, k.at, view->mapToGlobal(k.at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputKind::MouseMove);
    EXPECT_EQ(events[0].control, k.control);
  }
}

}  // namespace
}  // namespace zandorel::testing
