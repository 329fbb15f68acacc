#include "flow/hand_display.h"

#include <algorithm>

namespace zandorel {

double RowLeft(double anchorX, float scaleX, double unit, int n, int t, double width) {
  return anchorX - unit * double(scaleX) * (0.39 + 0.11 * n) + 0.22 * t * width;
}

void LayOutOwnHand(Client& c) {
  MainForm& m = c.forms.main;
  const SeatRecord& own = c.st.Seats[0];
  const int n = std::clamp<int>(own.CardCount, 0, kHandSlots);
  for (int i = 0; i < n; ++i) {
    const int k = own.HandSlots[std::size_t(i)].imageIndex;
    if (k < 0 || std::size_t(k) >= m.cardImage0.size()) continue;
    Control& image = m.cardImage0[std::size_t(k)];
    const bool raised = image.top < c.st.round.HandBaseTop;
    image.exists = true;
    image.left = RowLeft(own.AnchorX, c.st.layout.ScaleX, 90, n, i, image.width);
    image.top = raised ? c.st.round.HandBaseTop - image.height / 5 : c.st.round.HandBaseTop;
    image.visible = true;
    m.BringToFront(image);
  }
}

}  // namespace zandorel
