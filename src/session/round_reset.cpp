/*
 * Returns the table to its between-rounds form. ResetTableDisplay hides the last round's cards,
 * marks and buttons, re-anchors the seats and the hand card size to the layout scale, empties the
 * trick records, and then runs the registered display resets. ResetRoundState clears each seat's
 * score, landlord mark, hand and count, along with the round's wild card and went-out seat.
 * ResetForNewRound also empties the rings. KeepAliveTick queues a keep-alive carrying the own seat
 * mask.
 */
#include "session/round_reset.h"

#include <cmath>

#include "session/transport.h"
#include "wire/from_client.h"

namespace zandorel {

// For example, 565 at a scale of 0.5 gives 282.5, which rounds to 282, the even neighbour; the
// result is narrowed to 16 bits.
std::int16_t ScaledRounded(double design, float scale) {
  return std::int16_t(std::nearbyint(design * double(scale)));  // default rounding mode: halves to even
}

void ResetTableDisplay(Client& c) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  for (Control& s : m.Speak) s.visible = false;
  c.forms.talk.visible = false;
  // Rows are the seats by relative position (own, left, right), and the columns are x, y and
  // reveal top. A negative reveal top leaves that seat's RevealTop as it was. At ScaleX 0.5 the
  // left seat's anchor x is 110.
  static constexpr double kAnchors[3][3] = {{500, 400, -1}, {220, 280, 280}, {800, 280, 280}};
  for (std::size_t r = 0; r < 3; ++r) {
    st.Seats[r].AnchorX = ScaledRounded(kAnchors[r][0], st.layout.ScaleX);
    st.Seats[r].AnchorY = ScaledRounded(kAnchors[r][1], st.layout.ScaleY);
    if (kAnchors[r][2] >= 0) st.Seats[r].RevealTop = ScaledRounded(kAnchors[r][2], st.layout.ScaleY);
  }
  st.round.HandBaseTop = ScaledRounded(565, st.layout.ScaleY);
  for (std::size_t i = 0; i < std::size_t(kHandSlots); ++i) {
    m.cardImage0[i].visible = false;
    m.cardImage0[i].width = 90.0 * double(st.layout.ScaleX);
    m.cardImage0[i].height = 120.0 * double(st.layout.ScaleY);
    m.cardImage1[i].visible = false;
    m.cardImage2[i].visible = false;
  }
  for (Control& x : m.shanImage) x.visible = false;
  for (Control& x : m.imgDipai) x.visible = false;
  for (Control& x : m.Operation) x.visible = false;
  for (Control& x : m.btnJiaofen) x.visible = false;
  m.lblDifen.visible = false;
  m.lblBeishu.visible = false;
  m.imgDifen.visible = false;
  m.imgBeishu.visible = false;
  m.Time_Img.visible = false;
  for (Control& x : m.Number) x.visible = false;
  m.imgDizhu.visible = false;
  for (Control& x : m.imgWugokuang) x.visible = false;
  for (Control& x : m.imgWugo) x.visible = false;
  // Nothing of the last round lies on the table any more.
  st.trick.TrickImages = {};
  st.trick.PrevTrickImages = {};
  st.trick.WildFrameSlots = {};
  st.trick.OpponentNextSlot = {};
  // Element 0 counts the entries in use, so zeroing it empties the bomb log without clearing the
  // pairs.
  st.plays.BombLog[0] = 0;
  // The round opens with a pass that nobody made.
  st.plays.SuppressPassBubble = true;
  for (auto& reset : c.roundDisplayResets) reset();
}

void ResetRoundState(Client& c) {
  TableState& st = c.st;
  for (std::size_t r = 0; r < 3; ++r) {
    SeatRecord& seat = st.Seats[r];
    seat.RoundScore = 0;
    seat.IsLandlord = 0;
    for (HandSlot& slot : seat.HandSlots) slot.imageIndex = -1;
    seat.CardCount = 0;
    st.round.RoundPoints[r] = 0;
  }
  st.round.SeatInfoCount = 0;
  st.round.WildCard = -1;
  st.round.WentOutSeat = -1;
  st.round.RoundInProgress = false;
}

void ResetForNewRound(Client& c) {
  ResetRoundState(c);
  // Any packets still waiting to be sent, in the ring or in the overflow queue, are dropped here.
  ResetRings(c.st);
}

void KeepAliveTick(Client& c) { QueuePacket(c, wire::from_client::Encode(wire::from_client::KeepAlive{c.st.OwnMask()})); }

}  // namespace zandorel
