// The own hand's row.
#include "flow/hand_display.h"

#include <gtest/gtest.h>

#include "session/round_reset.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

TEST(OwnHandRow, SeventeenCardsCentredOnTheAnchorEachOverTheLast) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  ResetTableDisplay(t.c);
  SeatRecord& own = t.c.st.Seats[0];
  MainForm& m = t.c.forms.main;
  own.CardCount = 17;
  for (int i = 0; i < 17; ++i) {
    own.HandSlots[std::size_t(i)].imageIndex = std::int16_t(16 - i);  // images in any order
    Control& image = m.cardImage0[std::size_t(16 - i)];
    image.width = 90;
    image.height = 120;
    image.top = t.c.st.round.HandBaseTop;
  }
  m.cardImage0[10].top = 0;  // slot 6 is raised
  LayOutOwnHand(t.c);
  for (int i = 0; i < 17; ++i) {
    const Control& image = m.cardImage0[std::size_t(16 - i)];
    EXPECT_NEAR(image.left, 296.6 + 0.22 * 90 * i, 1e-9) << i;
    EXPECT_EQ(image.top, i == 6 ? 565 - 24 : 565) << i;
    EXPECT_TRUE(image.visible);
    if (i > 0) EXPECT_GT(image.z, m.cardImage0[std::size_t(17 - i)].z) << i;
  }
  // The row is centred: its last card ends as far right of the anchor as the first starts left.
  const Control& first = m.cardImage0[16];
  const Control& last = m.cardImage0[0];
  EXPECT_NEAR((first.left + last.left + last.width) / 2, 500, 1e-9);
}

}  // namespace
}  // namespace zandorel::testing
