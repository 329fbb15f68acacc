/*
 * Lays out the own hand, moves played cards onto the table, lays wild-card frames over them,
 * redraws the hand after it is re-ordered, shows the other seats' revealed cards and handles the
 * sort button. A committed play runs PlaceOwnPlay, which turns the reading into HandSlots through
 * AssignCards. PlaceOwnCards then moves those images, records them in TrickImages, compacts
 * Seats[0].HandSlots and CardCount, and calls LayOutOwnHand. Every card row, own or revealed,
 * takes its left edges from RowLeft, so the rows share one centring rule.
 */
#include "flow/hand_display.h"

#include <algorithm>
#include <vector>

#include "flow/table_play.h"
#include "media/card_face.h"

namespace zandorel {

namespace {

// Index of the sort button within the Operation control array; the handler ignores clicks on any
// other index.
constexpr int kSortButton = 3;
// From this many cards the own row reaches under the location plate, which must stay readable.
constexpr int kCardsUnderLocation = 15;

// A negative index or one past the array gives null, and every caller then skips that card rather
// than touching a control that is not there.
Control* Element(ControlArray& images, int k) {
  if (k < 0 || std::size_t(k) >= images.size()) return nullptr;
  return &images[std::size_t(k)];
}

// Clamping keeps a broken CardCount from driving a loop past the end of HandSlots.
int OwnCount(const Client& c) { return std::clamp<int>(c.st.Seats[0].CardCount, 0, kHandSlots); }

}  // namespace

// For example, with n = 17, unit 90 and scaleX 1, the offset is 90 × (0.39 + 1.87) = 203.4, so
// card 0 starts 203.4 left of the anchor. Each later card sits 0.22 of a card width further right,
// which leaves most of every card covered by its right-hand neighbour.
double RowLeft(double anchorX, float scaleX, double unit, int n, int t, double width) {
  return anchorX - unit * double(scaleX) * (0.39 + 0.11 * n) + 0.22 * t * width;
}

void LayOutOwnHand(Client& c) {
  MainForm& m = c.forms.main;
  const SeatRecord& own = c.st.Seats[0];
  const int n = OwnCount(c);
  for (int i = 0; i < n; ++i) {
    Control* image = Element(m.cardImage0, own.HandSlots[std::size_t(i)].imageIndex);
    if (!image) continue;
    // A card above the base line counts as raised. This is read before top is rewritten, so a
    // raised card stays one fifth of its height up.
    const bool raised = image->top < c.st.round.HandBaseTop;
    image->exists = true;
    image->left = RowLeft(own.AnchorX, c.st.layout.ScaleX, 90, n, i, image->width);
    image->top = raised ? c.st.round.HandBaseTop - image->height / 5 : c.st.round.HandBaseTop;
    image->visible = true;
    // Bringing cards to the front in slot order is what makes each card overlap the one to its
    // left.
    m.BringToFront(*image);
  }
}

// Row kWildFrameCountRow holds each seat's count of laid frames, and the frame index is the total
// over all seats. For example, with counts 1, 0 and 2, seat 1 gets frame 3, frames[0][1] becomes 3
// and seat 1's count becomes 1.
void LayWildFrame(Client& c, int seat, const Control& card) {
  if (seat < 0 || seat >= kSeatCount) return;
  auto& frames = c.st.trick.WildFrameSlots;
  auto& counts = frames[kWildFrameCountRow];
  const int used = counts[std::size_t(seat)];
  const int index = counts[0] + counts[1] + counts[2];
  if (used >= 0 && used < kWildFrameCountRow) frames[std::size_t(used)][std::size_t(seat)] = std::int16_t(index);
  MainForm& m = c.forms.main;
  Control* frame = Element(m.imgWugokuang, index);
  // When no frame element exists for that index, the seat's count is left unchanged.
  if (!frame) return;
  frame->left = card.left;
  frame->top = card.top;
  // The frame fits the card it lies on, whatever size the table cards have.
  frame->width = card.width;
  frame->height = card.height;
  frame->visible = true;
  m.BringToFront(*frame);
  counts[std::size_t(seat)] = std::int16_t(used + 1);
}

// The played flags are indexed by image index, so the hand can be filtered afterwards no matter
// where those cards sat in the slots.
bool PlaceOwnCards(Client& c, std::span<const HandSlot> cards) {
  MainForm& m = c.forms.main;
  TableState& st = c.st;
  const SeatRecord& own = st.Seats[0];
  const Control& tableCard = m.cardImage1[0];
  const int n = std::clamp<int>(int(cards.size()), 0, kMaxPlayCards);
  std::array<bool, kHandSlots> played{};
  auto& shown = st.trick.TrickImages;
  for (int t = 0; t < n; ++t) {
    const HandSlot& card = cards[std::size_t(t)];
    const int k = card.imageIndex;
    Control* image = Element(m.cardImage0, k);
    if (!image) continue;
    played[std::size_t(k)] = true;
    // The card is hidden while it is resized, moved and given its face, and shown again only after
    // that succeeds.
    image->visible = false;
    image->width = tableCard.width;
    image->height = tableCard.height;
    image->top = own.AnchorY;
    image->left = RowLeft(own.AnchorX, st.layout.ScaleX, 90, n, t, image->width);
    // On a refused face the function returns at once, leaving HandSlots and CardCount as they
    // were.
    if (!ShowCardFace(c, 0, k, CardFace(card.card))) return false;
    image->visible = true;
    m.BringToFront(*image);
    // Column 0 of TrickImages belongs to the own seat: row t holds the image of the t-th card
    // shown, and the count row holds n.
    shown[std::size_t(t)][0] = std::int16_t(k);
    if (IsWild(card.card)) LayWildFrame(c, 0, *image);
  }
  shown[kTrickCountRow][0] = std::int16_t(n);

  // The played cards leave the hand; the later slots move down over them.
  SeatRecord& hand = st.Seats[0];
  auto& slots = hand.HandSlots;
  // remove_if keeps the survivors in their order. For example, with 5 cards where slots 1 and 3
  // were played, slots 0, 2 and 4 become slots 0, 1 and 2, slots 3 and up are reset, and CardCount
  // becomes 3.
  const auto end = std::remove_if(slots.begin(), slots.begin() + OwnCount(c), [&played](const HandSlot& s) {
    return s.imageIndex >= 0 && s.imageIndex < kHandSlots && played[std::size_t(s.imageIndex)];
  });
  const int left = int(end - slots.begin());
  std::fill(slots.begin() + left, slots.end(), HandSlot{});
  hand.CardCount = std::int16_t(left);
  LayOutOwnHand(c);
  return true;
}

bool PlaceOwnPlay(Client& c, const Reading& reading, const Selection& sel) {
  // AssignCards gives, for each reading position, the index of the selected card; a pick outside
  // the selection is dropped.
  const auto order = AssignCards(reading, sel);
  const int n = std::clamp<int>(reading.count, 0, kMaxPlayCards);
  std::vector<HandSlot> cards;
  for (int t = 0; t < n; ++t) {
    const int pick = order[std::size_t(t)];
    if (pick < 0 || pick >= sel.count) continue;
    cards.push_back({sel.cards[std::size_t(pick)], std::int16_t(sel.imageIndex[std::size_t(pick)])});
  }
  return PlaceOwnCards(c, cards);
}

void RedrawOwnHand(Client& c, const std::array<HandSlot, kHandSlots>& before) {
  MainForm& m = c.forms.main;
  const SeatRecord& own = c.st.Seats[0];
  const int n = OwnCount(c);
  for (int i = 0; i < n; ++i) {
    const HandSlot& slot = own.HandSlots[std::size_t(i)];
    Control* image = Element(m.cardImage0, slot.imageIndex);
    if (!image) continue;
    // Only a slot whose card changed has its face loaded again; a refused face stops the redraw
    // there.
    if (slot.card != before[std::size_t(i)].card && !ShowCardFace(c, 0, slot.imageIndex, CardFace(slot.card))) return;
    m.BringToFront(*image);
    image->visible = true;
  }
  if (n >= kCardsUnderLocation) {
    m.BringToFront(m.imgLocation);
    m.BringToFront(m.Location);
  }
}

void ShowRevealedHand(Client& c, int seat, int n) {
  // Only the left and right seats have revealed rows; any other seat value does nothing.
  if (seat != 1 && seat != 2) return;
  ControlArray* images = CardImages(c, seat);
  const SeatRecord& s = c.st.Seats[std::size_t(seat)];
  const int first = std::clamp<int>(c.st.trick.OpponentNextSlot[std::size_t(seat - 1)], 0, kHandSlots);
  // The row starts at the seat's next unplayed slot, clamped, and stops at kHandSlots even if n
  // asks for more.
  for (int slot = first; slot < first + n && slot < kHandSlots; ++slot) {
    const HandSlot& h = s.HandSlots[std::size_t(slot)];
    Control* image = Element(*images, h.imageIndex);
    if (!image) continue;
    if (!ShowCardFace(c, seat, h.imageIndex, CardFace(h.card))) return;
    image->exists = true;
    image->visible = false;
    // Revealed cards lie one and a half card heights above the seat's reveal line, in a row
    // measured in 80-unit steps.
    image->top = s.RevealTop - 1.5 * image->height;
    image->left = RowLeft(s.AnchorX, c.st.layout.ScaleX, 80, n, slot - first, image->width);
    c.forms.main.BringToFront(*image);
    image->visible = true;
  }
}

void OnSortButton(Client& c) {
  if (!c.st.round.RoundInProgress) return;
  // The landlord picture being visible is taken to mean the landlord is known, which puts wild
  // cards first.
  const bool wildFirst = c.forms.main.imgDizhu.visible;
  const int n = OwnCount(c);
  bool& plain = c.st.trick.PlainOrderShown;
  // The flag flips before sorting, so the first click after a false flag gives the plain order.
  plain = !plain;
  if (plain)
    SortHand(c, 0, n, wildFirst, 0);
  else
    GroupSortHand(c, n, wildFirst);
}

void InstallHandDisplayInput(Client& c) {
  c.input.On("MainForm", "Operation", InputKind::Click, [&c](const InputEvent& e) {
    if (e.index != kSortButton) return;
    // HideChuPai runs on every sort click; the re-sort itself needs a logged-in link.
    HideChuPai(c);
    if (c.st.link.LoggedIn) OnSortButton(c);
  });
}

}  // namespace zandorel
