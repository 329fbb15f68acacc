/*
 * Drives the table from the server's turn updates and from the own play buttons. OnTurnUpdate
 * captures whether the own turn was waiting before it changes any flags. It then hides a finished
 * trick and opens the own turn or starts another seat's clock. If the server acted for the own
 * seat, it closes that turn, and it then shows the actor's play or pass. Each seat's shown cards
 * live in TrickImages, one column per seat with the count at row kTrickCountRow. MoveShownToRecord
 * shifts a column into PrevTrickImages before the seat's next action. ShowPrevTrick swaps the two
 * records on screen until the Timerformer tick swaps them back. ActForOwnTurn is the time-out's
 * move: the last own card when leading, otherwise a pass.
 */
#include "flow/turn_play.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/deal_auction.h"
#include "flow/hand_display.h"
#include "flow/table_play.h"
#include "media/card_face.h"
#include "media/picture_tables.h"
#include "media/sound.h"
#include "rules/multiplier.h"
#include "session/transport.h"
#include "wire/from_client.h"

namespace zandorel {
namespace {

using wire::from_server::TurnUpdate;

constexpr int kPlayControls = 3;  // Operation 0..2 belong to the own turn

// Bubble pictures of the left (s 1) and right (s 2) seats.
int PassBubble(int s) { return 232 + 3 * s; }
// Left seat 222 or 223 and right seat 226 or 227. RocketBubble gives 224 and 228, and PassBubble
// gives 235 and 238.
int BombBubble(int s, bool shortWord) { return (shortWord ? 219 : 218) + 4 * s; }
int RocketBubble(int s) { return 220 + 4 * s; }

// The bombs' bubbles and sounds pick one of two at random, each as likely as the other.
bool CoinToss() {
  // Seeded once, on the first toss.
  static std::minstd_rand generator{std::random_device{}()};
  return std::bernoulli_distribution(0.5)(generator);
}

// A table index: an image element 0..19, anything else is skipped.
bool ValidImage(int k) { return k >= 0 && k < kHandSlots; }

// Seats without an image array and indices outside 0..kHandSlots−1 are skipped. An image that
// comes up is brought to the front.
void SetImageVisible(Client& c, int s, int k, bool on) {
  ControlArray* images = CardImages(c, s);
  if (!images || !ValidImage(k)) return;
  Control& image = (*images)[std::size_t(k)];
  image.visible = on;
  if (on) c.forms.main.BringToFront(image);
}

using TrickRecord = std::array<std::array<std::int16_t, kSeatCount>, kTrickRows>;

// The clamp keeps a stored count from reaching into the count row itself or beyond it.
int TrickCount(const TrickRecord& t, int s) { return std::clamp<int>(t[kTrickCountRow][std::size_t(s)], 0, kTrickCountRow); }

// Shows or hides the images of one seat's column of a trick record.
void ShowColumn(Client& c, const TrickRecord& t, int s, bool on) {
  const int n = TrickCount(t, s);
  for (int row = 0; row < n; ++row) SetImageVisible(c, s, t[std::size_t(row)][std::size_t(s)], on);
}

// Each seat's wild frames are listed like a trick column, with their count at kWildFrameCountRow.
// Frame indices outside imgWugokuang are skipped.
void HideFrames(Client& c, int s) {
  auto& frames = c.st.trick.WildFrameSlots;
  const int n = std::clamp<int>(frames[kWildFrameCountRow][std::size_t(s)], 0, kWildFrameCountRow);
  for (int row = 0; row < n; ++row) {
    const int f = frames[std::size_t(row)][std::size_t(s)];
    if (f >= 0 && std::size_t(f) < c.forms.main.imgWugokuang.size()) c.forms.main.imgWugokuang[std::size_t(f)].visible = false;
  }
}

// The clock for the seat to act, started at the turn's seconds.
void StartTurnClock(Client& c, int t) {
  PlaceClock(c, t);
  StartClock(c, c.st.round.TurnSeconds);
  ArmTask(c.st, TurnCountdownTask, true);
}

// The own column moves into the previous-trick record before the turn opens. Leading sets
// LastPattern to 0, which makes every reading legal, makes the hint do nothing and makes the pass
// button refuse. The hint state is cleared so that hints are rebuilt against the new play to beat.
// MayPlay is set last.
void OpenOwnTurn(Client& c, bool leads) {
  MainForm& m = c.forms.main;
  MoveShownToRecord(c, 0);
  if (leads) c.rules.LastPattern = 0;
  for (int k = 0; k < kPlayControls; ++k) {
    Control& button = m.Operation[std::size_t(k)];
    ShowEnabled(button, true);
    m.BringToFront(button);
  }
  c.rules.HintCursor = 0;
  c.rules.HintsBuilt = false;
  c.st.auction.OwnPlayTurn = true;
  StartTurnClock(c, 0);
  c.rules.TurnOpen = true;
  c.st.round.MayPlay = true;
}

// With the voice switched off nothing plays, not even the effect. The voice clip needs at least
// one wild card in the round. The delayed effect is sys060.wav, or, on a coin toss, sys050.wav for
// SoftBomb and sys040.wav for HardBomb.
void PlayBombSounds(Client& c, int s, int p) {
  if (!c.st.sound.VoiceOn) return;
  if (c.rules.WildCount > 0) {
    const char* clip = p == SoftBomb ? "05" : p == HardBomb ? "04" : "07";
    PlayVoice(c, VoiceFileName(c.st.Profiles[std::size_t(s)], clip));
  }
  if (!c.st.sound.EffectsOn) return;
  std::string later = "sys060.wav";
  if (p == SoftBomb && CoinToss()) later = "sys050.wav";
  if (p == HardBomb && CoinToss()) later = "sys040.wav";
  PlayLater(c, c.st.sound.SoundFolder + later);
}

// BombLog[0] counts the entries used, and each bomb appends its pattern and rank after them.
// Example: from 0, log[1] = p, log[2] = rank and log[0] becomes 2. A log too full to take two more
// entries throws. Each raise past kLongMultiplier shrinks the label's font by one step, down to
// kSmallestMultiplierFont.
void RaiseRoundMultiplier(Client& c, int p, int rank) {
  TableState& st = c.st;
  auto& log = st.plays.BombLog;
  const int used = log[0];
  if (used < 0 || used + 2 >= kBombLogSize) throw std::runtime_error("more bombs than a deck holds");
  log[std::size_t(used + 1)] = std::int16_t(p);
  log[std::size_t(used + 2)] = std::int16_t(rank);
  log[0] = std::int16_t(used + 2);
  st.auction.Multiplier = RaiseMultiplier(st.auction.Multiplier, p, c.rules.WildCount);
  Control& label = c.forms.main.lblBeishu;
  if (st.auction.Multiplier > kLongMultiplier)
    label.fontsize = std::max(kSmallestMultiplierFont, label.fontsize - kMultiplierFontStep);
  label.caption = std::to_string(st.auction.Multiplier);
}

// The play controls go and the raised cards come down.
void CloseOwnControls(Client& c) {
  MainForm& m = c.forms.main;
  c.rules.TurnOpen = false;
  for (int k = 0; k < kPlayControls; ++k) m.Operation[std::size_t(k)].visible = false;
  LowerAllOwnCards(c);
}

// Each button is disabled and gets picture 3·k of OperationPictureIds, that is 0, 3 and 6.
void ResetOwnControls(Client& c) {
  for (int k = 0; k < kPlayControls; ++k) {
    Control& button = c.forms.main.Operation[std::size_t(k)];
    button.enabled = false;
    LoadPicture(button, c.st.pictures.OperationPictureIds, 3 * k);
  }
}

// Closes the own turn as a pass: the clock and the play controls go, the raised cards come down.
void PassOwnTurn(Client& c, bool queue) {
  MainForm& m = c.forms.main;
  ArmTask(c.st, TurnCountdownTask, false);
  for (Control& x : m.Number) x.visible = false;
  m.Time_Img.visible = false;
  CloseOwnControls(c);
  if (queue) QueuePacket(c, wire::from_client::Encode(wire::from_client::Play{.seatMask = c.st.OwnMask(), .pass = true}));
  ResetOwnControls(c);
}

// The server acted for the own seat while its turn still waited for the player (its clock ran out
// while the link was down, and the re-login replayed what it did): the turn closes as if the
// player had acted, and the cards it played leave the hand for the table. The clock now belongs to
// the seat the same message named.
void TakeActionMadeForOwnSeat(Client& c, const TurnUpdate& m) {
  // The chooser is hidden and marked unloaded straight away, and the turn's controls and notice go
  // as after a real action. Each card the server played is matched to the first live own slot with
  // the same card id, up to kMaxPlayCards cards. When PlaceOwnCards fails, the went-out check is
  // skipped.
  MainForm& f = c.forms.main;
  if (c.forms.frmSelect.visible || c.forms.frmSelect.loaded) {
    c.forms.frmSelect.visible = false;
    c.forms.frmSelect.loaded = false;
  }
  f.enabled = true;
  HideChuPai(c);
  CloseOwnControls(c);
  ResetOwnControls(c);
  c.st.round.MayPlay = false;
  if (m.count == 0) return;
  const SeatRecord& own = c.st.Seats[0];
  std::vector<HandSlot> cards;
  for (int i = 0; i < std::min<int>(m.count, kMaxPlayCards); ++i)
    for (int j = 0; j < std::clamp<int>(own.CardCount, 0, kHandSlots); ++j)
      if (CardIdOf(own.HandSlots[std::size_t(j)].card) == CardIdOf(m.cards[std::size_t(i)])) {
        cards.push_back(own.HandSlots[std::size_t(j)]);
        break;
      }
  if (!PlaceOwnCards(c, cards)) return;
  if (own.CardCount == 0) c.st.round.WentOutSeat = 0;
}

// Further presses are refused until TimerformerTick allows them again. All wild frames go; the
// tick does not bring them back.
void ShowPrevTrick(Client& c) {
  MainForm& m = c.forms.main;
  c.st.auction.PrevTrickAllowed = false;
  for (Control& frame : m.imgWugokuang) frame.visible = false;
  for (int s = 0; s < kSeatCount; ++s) {
    ShowColumn(c, c.st.trick.TrickImages, s, false);
    ShowColumn(c, c.st.trick.PrevTrickImages, s, true);
  }
  m.Timerformer.enabled = true;
}

// The own single of a time-out: the card of the last own slot, at the table-card size left of the
// own anchor.
void PlayLastOwnCard(Client& c) {
  // Only the last live slot is played, and an empty or oversized count sends nothing. A wild card
  // also carries the round's wild rank and the card's suit bit, rank, flag and id. When
  // ShowCardFace fails, the count stays and no packet goes.
  TableState& st = c.st;
  SeatRecord& own = st.Seats[0];
  if (own.CardCount < 1 || own.CardCount > kHandSlots) return;
  const HandSlot& slot = own.HandSlots[std::size_t(own.CardCount - 1)];
  const CardCode card = slot.card;
  wire::from_client::Play play{.seatMask = st.OwnMask(), .count = 1, .pattern = Single};
  play.cardIds[0] = std::uint8_t(CardIdOf(card));
  if (IsWild(card)) {
    play.wildCount = 1;
    play.wilds[0] = {std::uint8_t(RankOf(st.round.WildCard)), std::uint8_t(SuitBitOf(card)), std::uint8_t(RankOf(card)),
                     std::uint8_t(WildFlagOf(card)), std::uint8_t(CardIdOf(card))};
  }
  HideShownCards(c, 0);
  MainForm& m = c.forms.main;
  const int k = slot.imageIndex;
  if (!ValidImage(k)) throw std::runtime_error("own card image out of range");
  Control& image = m.cardImage0[std::size_t(k)];
  image.width = m.cardImage1[0].width;
  image.height = m.cardImage1[0].height;
  image.top = own.AnchorY;
  image.left = own.AnchorX - 45 * double(st.layout.ScaleX);
  if (!ShowCardFace(c, 0, k, CardFace(card))) return;
  m.BringToFront(image);
  image.visible = true;
  st.trick.TrickImages[0][0] = std::int16_t(k);
  st.trick.TrickImages[kTrickCountRow][0] = 1;
  if (--own.CardCount == 0) st.round.WentOutSeat = 0;
  QueuePacket(c, wire::from_client::Encode(play));
}

}  // namespace

// The seat's current-trick images and its wild frames go; the record keeps their indices.
void HideShownCards(Client& c, int s) {
  ShowColumn(c, c.st.trick.TrickImages, s, false);
  HideFrames(c, s);
}

// The seat's old previous-trick images are hidden before the record is overwritten. The count is
// copied as stored. Current indices outside the image range are skipped, so that previous row
// keeps its old value.
void MoveShownToRecord(Client& c, int s) {
  TrickState& t = c.st.trick;
  ShowColumn(c, t.PrevTrickImages, s, false);
  t.PrevTrickImages[kTrickCountRow][std::size_t(s)] = t.TrickImages[kTrickCountRow][std::size_t(s)];
  const int n = TrickCount(t.TrickImages, s);
  for (int row = 0; row < n; ++row) {
    const std::int16_t k = t.TrickImages[std::size_t(row)][std::size_t(s)];
    if (!ValidImage(k)) continue;
    SetImageVisible(c, s, k, false);
    t.PrevTrickImages[std::size_t(row)][std::size_t(s)] = k;
  }
  HideFrames(c, s);
}

// A trick that is over hides every seat's cards before the next seat is set up. ownTurnWaiting is
// read first because OpenOwnTurn sets those flags again.
void OnTurnUpdate(Client& c, const TurnUpdate& m) {
  TableState& st = c.st;
  // Whether the own turn was still waiting for the player before this message.
  const bool ownTurnWaiting = st.auction.OwnPlayTurn && c.rules.TurnOpen && st.round.MayPlay;
  if (m.trickOver)
    for (int s = 0; s < kSeatCount; ++s) HideShownCards(c, s);
  const int t = RelativePositionOf(st, m.nextMask);
  if (t == 0) {
    OpenOwnTurn(c, m.trickOver);
  } else {
    st.auction.OwnPlayTurn = false;
    StartTurnClock(c, t);
  }
  // An action by the own seat is only replayed here when the own turn was still waiting and the
  // turn has moved on to another seat.
  const int s = RelativePositionOf(st, m.actorMask);
  const bool actedForOwnSeat = s == 0 && t != 0 && ownTurnWaiting;
  if (actedForOwnSeat) TakeActionMadeForOwnSeat(c, m);
  if (m.count != 0) {
    ShowPlay(c, m);
    return;
  }
  // SuppressPassBubble works once: it clears the actor's bubble instead of showing the pass
  // bubble. Otherwise the left and right seats get the pass bubble and the pass sound, and the own
  // seat gets no bubble.
  if (st.plays.SuppressPassBubble) {
    st.plays.SuppressPassBubble = false;
    ShowBubble(c, s, 0);
  } else {
    ShowBubble(c, s, s > 0 ? PassBubble(s) : 0);
    if (s > 0) PlayEffect(c, "sys080.wav");
  }
  MoveShownToRecord(c, s);
}

// The multiplier and the sounds apply to every seat's play. The own seat returns before any
// drawing, since its cards were placed when the play was committed.
void ShowPlay(Client& c, const TurnUpdate& m) {
  TableState& st = c.st;
  const int s = RelativePositionOf(st, m.actorMask);
  const int n = std::min<int>(m.count, kMaxPlayCards);
  const int p = m.pattern;
  // Patterns above 9 take the bomb path: the multiplier rises by the rank of the first card, and
  // PlayBombSounds replaces the plain effect.
  if (p > 9) RaiseRoundMultiplier(c, p, RankOf(m.cards[0]));
  if (p <= 9)
    PlayEffect(c, "sys070.wav");
  else
    PlayBombSounds(c, s, p);
  if (s == 0) return;

  MoveShownToRecord(c, s);
  c.rules.LastCount = std::int16_t(n);
  c.rules.LastPattern = std::int16_t(p);
  int bubble = 0;
  if (p == Rocket) bubble = RocketBubble(s);
  if (p == SoftBomb || p == HardBomb) bubble = BombBubble(s, CoinToss());
  ShowBubble(c, s, bubble);

  SeatRecord& seat = st.Seats[std::size_t(s)];
  // The left seat's next slot is entry 0 and the right seat's entry 1. The played faces go onto
  // that seat's slots next, next+1 and so on.
  std::int16_t& next = st.trick.OpponentNextSlot[std::size_t(s - 1)];
  ControlArray& images = *CardImages(c, s);
  MainForm& f = c.forms.main;
  const double sx = st.layout.ScaleX, sy = st.layout.ScaleY;
  for (int i = 0; i < n; ++i) {
    const int j = next + i;
    if (j < 0 || j >= kHandSlots) return;  // the cards run past the last slot: counts stay as they were
    const CardCode card = m.cards[std::size_t(i)];
    const int b0 = SuitBitOf(card), b1 = RankOf(card);
    const bool wild = IsWild(card);
    // For a wild card the rank to beat is taken from the upper four bits of its suit value; other
    // cards use their rank.
    c.rules.LastRanks[std::size_t(i)] = std::int16_t(wild ? b0 >> 4 : b1);
    const int k = seat.HandSlots[std::size_t(j)].imageIndex;
    if (!ValidImage(k)) throw std::runtime_error("a played card without an image");
    // A face that cannot be shown stops the loop like a slot overrun: counts and the next slot
    // stay as they were.
    if (!ShowCardFace(c, s, k, b1 + 16 * SuitIndex(b0 & 0x0F))) return;
    Control& image = images[std::size_t(k)];
    const double w = images[0].width;
    image.exists = true;
    // Example with ScaleX 1, five cards and 80-wide images: the first card sits 75.2 left of the
    // anchor, and each further card 17.6 to the right.
    image.left = seat.AnchorX - 80 * sx * (0.39 + 0.11 * n) + 0.22 * i * w;
    image.top = seat.AnchorY;
    image.width = 80 * sx;
    image.height = 108 * sy;
    image.visible = true;
    f.BringToFront(image);
    st.trick.TrickImages[std::size_t(i)][std::size_t(s)] = std::int16_t(k);
    if (wild) LayWildFrame(c, s, image);
  }
  st.trick.TrickImages[kTrickCountRow][std::size_t(s)] = std::int16_t(n);
  seat.CardCount = std::int16_t(seat.CardCount - n);
  next = std::int16_t(next + n);
  // A seat that has gone out loses its fan. Otherwise the fan is redrawn with the cards left.
  if (seat.CardCount == 0) {
    st.round.WentOutSeat = std::int16_t(s);
    f.shanImage[std::size_t(s - 1)].visible = false;
  } else {
    ShowFan(c, s - 1, seat.CardCount);
  }
}

// The notice goes on any click. Nothing else happens unless logged in, and the first three
// controls also need MayPlay. A hint with nothing to beat the table passes the turn and queues the
// pass packet. The pass button is refused while leading.
void OnOperationClick(Client& c, int k) {
  HideChuPai(c);
  if (k < 0 || k >= int(c.forms.main.Operation.size())) return;
  if (!c.st.link.LoggedIn || (k < kPlayControls && !c.st.round.MayPlay)) return;
  switch (k) {
    case kOperationPlay: SubmitSelection(c); break;
    case kOperationHint:
      PlayEffect(c, "sys110.wav");
      if (HintPress(c) == HintOutcome::Pass) {
        PassOwnTurn(c, true);
        HideChuPai(c);
      }
      break;
    case kOperationPass:
      PlayEffect(c, "sys080.wav");
      if (c.rules.LastPattern != 0) PassOwnTurn(c, c.st.round.MayPlay);
      break;
    case kOperationPrevTrick:
      if (c.st.round.RoundInProgress && c.st.auction.PrevTrickAllowed) ShowPrevTrick(c);
      break;
    case kOperationDeselect: LowerAllOwnCards(c); break;
    default: break;
  }
}

// A one-shot tick: the timer switches itself off and the current trick comes back in place of the
// previous one.
void TimerformerTick(Client& c) {
  c.forms.main.Timerformer.enabled = false;
  for (int s = 0; s < kSeatCount; ++s) {
    ShowColumn(c, c.st.trick.PrevTrickImages, s, false);
    ShowColumn(c, c.st.trick.TrickImages, s, true);
  }
  c.st.auction.PrevTrickAllowed = true;
}

// When leading, the last own slot is played as a single. Otherwise the raised cards come down and
// a pass is queued.
void ActForOwnTurn(Client& c) {
  if (c.rules.LastPattern == 0) {
    PlayLastOwnCard(c);
    return;
  }
  LowerAllOwnCards(c);
  QueuePacket(c, wire::from_client::Encode(wire::from_client::Play{.seatMask = c.st.OwnMask(), .pass = true}));
}

void InstallTurnPlay(Client& c) {
  c.messages.turnUpdate = [&c](const TurnUpdate& m) { OnTurnUpdate(c, m); };
  // A click counts only on an Operation button that exists, is visible and is enabled.
  c.input.On("MainForm", "Operation", InputKind::Click, [&c](const InputEvent& e) {
    const Control* button = c.forms.main.Find("Operation", e.index);
    if (button && button->visible && button->enabled) OnOperationClick(c, e.index);
  });
  c.timers["Timerformer"] = [&c] { TimerformerTick(c); };
}

}  // namespace zandorel
