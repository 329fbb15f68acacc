// The view follows the model and routes the pointer: what the model places, hides or pictures is
// what the window shows, every window keeps the model's size, and the drag strip moves the table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "chrome/layout.h"
#include "qt/form_view.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

class ViewOfTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Start());
    view = std::make_unique<FormView>(t.c.forms.main, true, [this](const InputEvent& e) {
      events.push_back(e);
      t.c.input.Dispatch(e);
      view->Sync();
    });
    view->onMovedByUser = [this](QPoint p) {
      m.left = p.x() * 15.0;
      m.top = p.y() * 15.0;
    };
    view->Sync();
  }
  QImage Shot() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Rows on which `after` differs from `before`: first and last, or -1 when none does.
  static std::pair<int, int> ChangedRows(const QImage& before, const QImage& after) {
    int first = -1, last = -1;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return {first, last};
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &e);
  }

  FakeTable t;
  MainForm& m = t.c.forms.main;
  std::unique_ptr<FormView> view;
  std::vector<InputEvent> events;
};

TEST_F(ViewOfTable, ACardImageFollowsItsControl) {
  const QImage empty = Shot();
  Control& card = m.cardImage0[0];
  card.exists = card.visible = true;
  card.left = 400;
  card.top = 500;
  card.width = 71;
  card.height = 96;
  card.picture = kPictureLandlord;
  view->Sync();
  const QImage down = Shot();
  const auto [downTop, downBottom] = ChangedRows(empty, down);
  ASSERT_GE(downTop, 0);

  card.top -= 20;  // raised, as a selected card is
  view->Sync();
  const auto [upTop, upBottom] = ChangedRows(empty, Shot());
  EXPECT_EQ(upTop, downTop - 20);
  EXPECT_EQ(upBottom, downBottom - 20);

  card.picture = kPictureClock;
  view->Sync();
  const QImage otherPicture = Shot();
  EXPECT_GE(ChangedRows(down, otherPicture).first, 0);
  EXPECT_NE(ChangedRows(empty, otherPicture).first, -1);

  card.visible = false;
  view->Sync();
  EXPECT_EQ(ChangedRows(empty, Shot()).first, -1);
}

TEST_F(ViewOfTable, PointerOnTheBareWindowIsTheWindowsAndRestoresTheChromeFaces) {
  view->show();
  m.ChromeFacesNormal = false;
  m.ImgClose[0].picture = m.ImgClose[2].picture;
  view->Sync();
  Mouse(QEvent::MouseMove, {3, 400}, Qt::NoButton, Qt::NoButton);  // the frame's side, beside the table
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].control, "");
  EXPECT_TRUE(m.ChromeFacesNormal);
  EXPECT_EQ(m.ImgClose[0].picture, m.ImgClose[1].picture);
}

TEST_F(ViewOfTable, TheDragStripMovesTheWindowEvenWhereTheSystemWillNot) {
  view->show();
  view->Sync();
  const QPoint start = view->pos();
  const QPoint strip(int((m.LbMove.left + m.LbMove.width / 2) / 15), 8);
  Mouse(QEvent::MouseButtonPress, strip, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(m.moveRequests, 1);
  EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
  // Offscreen there is no window manager to take the move: the window follows the pointer itself.
  Mouse(QEvent::MouseMove, strip + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(view->pos(), start + QPoint(40, 30));
  EXPECT_EQ(m.left, (start.x() + 40) * 15.0);
  EXPECT_EQ(m.top, (start.y() + 30) * 15.0);
  const std::size_t before = events.size();
  Mouse(QEvent::MouseButtonRelease, strip, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(events.size(), before);  // the release ends the drag and is no control's
  view->Sync();
  EXPECT_EQ(view->pos(), start + QPoint(40, 30));  // the model has the new place: no snapping back
  Mouse(QEvent::MouseMove, strip + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->pos(), start + QPoint(40, 30));
}

TEST(ViewOfSmallWindows, EveryWindowKeepsTheModelsSizeAndCannotBeResized) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.c.forms.ForEach([](Form& f) {
    if (f.Name() == "MainForm") return;
    SCOPED_TRACE(f.Name());
    f.loaded = f.visible = true;
    if (f.width == 0) f.width = 3000, f.height = 2000;
    FormView view(f, false, [](const InputEvent&) {});
    view.Sync();
    const QSize want(int(f.width / 15), int(f.height / 15));
    EXPECT_EQ(view.size(), want);
    EXPECT_EQ(view.minimumSize(), want);
    EXPECT_EQ(view.maximumSize(), want);
    // Drawn whole: the bottom row is the window's own border, as the top row is.
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(want.width() / 2, want.height() - 1), shot.pixel(want.width() / 2, 0));
  });
}

}  // namespace
}  // namespace zandorel::testing
