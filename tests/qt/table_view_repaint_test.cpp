// The view repaints only where something changed: after each change the screen must show exactly
// what a full repaint of the model would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>

#include "flow/hand_display.h"
#include "flow/table_play.h"
#include "media/card_face.h"
#include "qt/form_view.h"
#include "session/round_reset.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

class Repaint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Start());
    ResetTableDisplay(t.c);
    t.c.st.round.RoundInProgress = true;
    view = std::make_unique<FormView>(t.c.forms.main, true, [](const InputEvent&) {});
    Settle();
  }
  // Brings the view up to date and lets it paint.
  void Settle() {
    view->Sync();
    QCoreApplication::processEvents();
  }
  // What the screen shows, against what a full repaint of the model draws.
  void ExpectScreenIsModel(const char* when) {
    Settle();
    const QImage screen = view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage model = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), model.size()) << when;
    int differing = 0;
    for (int y = 0; y < model.height(); ++y)
      for (int x = 0; x < model.width(); ++x) differing += screen.pixel(x, y) != model.pixel(x, y);
    EXPECT_EQ(differing, 0) << when;
  }
  FakeTable t;
  std::unique_ptr<FormView> view;
};

TEST_F(Repaint, CardsDealtRaisedSortedPlayedAndTakenAway) {
  SeatRecord& own = t.c.st.Seats[0];
  const auto deck = NewDeck(9);
  own.CardCount = 17;
  for (int i = 0; i < 17; ++i) {
    own.HandSlots[std::size_t(i)] = {deck[std::size_t(3 * i + 1)], std::int16_t(i)};
    ShowCardFace(t.c, 0, i, CardFace(own.HandSlots[std::size_t(i)].card));
    t.c.forms.main.cardImage0[std::size_t(i)].top = t.c.st.round.HandBaseTop;
  }
  LayOutOwnHand(t.c);
  ExpectScreenIsModel("dealt");
  RaiseCard(t.c, 4);
  RaiseCard(t.c, 5);
  ExpectScreenIsModel("raised");
  OnSortButton(t.c);
  ExpectScreenIsModel("sorted");
  // A caption far longer than its box, then a short one where it stood.
  t.c.forms.main.Location.caption = std::string(40, 'W') + " 西区 二号桌 " + std::string(40, 'W');
  ExpectScreenIsModel("long caption");
  t.c.forms.main.Location.caption = "西区";
  ExpectScreenIsModel("short caption");
  t.c.forms.main.Sysmsg[0].items = {std::string(120, 'M'), "第二行"};
  ExpectScreenIsModel("list");
  ResetTableDisplay(t.c);
  ExpectScreenIsModel("taken away");
}

}  // namespace
}  // namespace zandorel::testing
