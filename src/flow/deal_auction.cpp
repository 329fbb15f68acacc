/*
 * Handles the deal and the landlord auction. OnRoundStart fills the own hand and shows the other
 * seats' fans and the backs of the bottom cards. OnBidUpdate dispatches the server's bid events:
 * it asks the own seat, runs another seat's clock, records a bid and passes the turn on, or names
 * the landlord, which turns the bottom cards face up and adds them to that hand. The turn clock,
 * Time_Img with Number[0], is shared by the two countdown tasks; they tick
 * c.rules.CountdownSeconds down and, at zero, act for the own turn, send a no-bid or run the ready
 * action. BubbleSeat records which seat's speech bubble is up, for the bubble task to hide.
 */
#include "flow/deal_auction.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "chrome/layout.h"
#include "flow/hand_display.h"
#include "flow/table_buttons.h"
#include "flow/table_play.h"
#include "flow/turn_play.h"
#include "media/card_face.h"
#include "media/picture_tables.h"
#include "media/sound.h"
#include "session/lobby_calls.h"
#include "session/transport.h"
#include "wire/from_client.h"

namespace zandorel {

namespace {

using wire::from_server::BidEvent;

// Index of the no-bid button; buttons 0 to 2 bid 10, 20 and 30.
constexpr int kNoBidButton = 3;
// An own wealth of at least this selects the second style of card backs.
constexpr int kBackStyleWealth = 10000;
constexpr int kOpponentFans = 2;  // shanImage 0 left, 1 right

// Bubble pictures of the left (s 1) and right (s 2) seats.
int BidBubble(int s, int bid) { return (bid == 10 ? 230 : 231) + 3 * s; }
// Seat 1 gets picture 235 and seat 2 gets 238.
int PassBubble(int s) { return 232 + 3 * s; }
// Seat 1 gets picture 225 and seat 2 gets 229.
int LandlordBubble(int s) { return 221 + 4 * s; }

void HideClock(Client& c) {
  MainForm& m = c.forms.main;
  m.Time_Img.visible = false;
  for (Control& x : m.Number) x.visible = false;
}

void HideBidButtons(Client& c) {
  for (Control& b : c.forms.main.btnJiaofen) ShowEnabled(b, false);
}

// A card the deal or the bottom may carry: a rank of the deck and a face the card pictures have.
CardCode CheckedCard(CardCode card) {
  // A rank outside the deck or a face without a picture throws, so a bad server card stops the
  // handler.
  const int r = RankOf(card);
  if (r < rank::Lowest || r > rank::BigJoker || !IsShowableFace(CardFace(card)))
    throw std::runtime_error("a card no deck has: " + std::to_string(card));
  return card;
}

Control& OwnImage(Client& c, int k) {
  if (k < 0 || k >= kHandSlots) throw std::runtime_error("own card image out of range");
  return c.forms.main.cardImage0[std::size_t(k)];
}

void ShowOwnFace(Client& c, int k, CardCode card) {
  if (!ShowCardFace(c, 0, k, CardFace(card))) throw std::runtime_error("own card without a picture");
}

// Orders the own hand; the hand display redraws it in place (a slot whose card changed gets its
// face, a raised card stays raised, the location comes above a long hand).
void SortOwnHand(Client& c, bool landlordKnown) {
  // The count is clamped to 0..kHandSlots before it reaches SortHand.
  SortHand(c, 0, std::clamp<int>(c.st.Seats[0].CardCount, 0, kHandSlots), landlordKnown, 0);
}

// The own seat is asked to bid: the bids above the base score and the no-bid, and its bid clock.
void AskOwnBid(Client& c, int lowestButton) {
  MainForm& m = c.forms.main;
  // lowestButton is BaseScore/10: with a base of 20 only the 30 button shows, and with a base of
  // 30 only no-bid does.
  for (int i = lowestButton; i < kNoBidButton; ++i) ShowEnabled(m.btnJiaofen[std::size_t(i)], true);
  ShowEnabled(m.btnJiaofen[kNoBidButton], true);
  PlaceClock(c, 0);
  // The own bid runs on ReadyCountdownTask; with BidPending set, its zero sends a no-bid.
  ArmTask(c.st, ReadyCountdownTask, true);
  c.st.round.BidPending = true;
  StartClock(c);
}

// Another seat is asked: its clock runs, and acts for nobody.
void RunOtherSeatClock(Client& c, int s) {
  PlaceClock(c, s);
  // Cleared so this seat's clock reaching zero does not act for the own turn.
  c.st.auction.OwnPlayTurn = false;
  ArmTask(c.st, TurnCountdownTask, true);
  StartClock(c);
}

void PlayVoiceOf(Client& c, int s, const std::string& clip) {
  PlayVoice(c, VoiceFileName(c.st.Profiles[std::size_t(s)], clip));
}

void OnSeatBid(Client& c, int s, int bid) {
  if (bid != 0) {
    if (s != 0 && (bid == 10 || bid == 20)) ShowBubble(c, s, BidBubble(s, bid));
    // No bubble says 30: the one up (the landlord's own, as the landlord is named first) stays.
    if (s != 0 && bid != 10 && bid != 20) ShowBubble(c, s, 0);
    // The voice clip is "0" followed by bid/10: "01", "02" or "03".
    PlayVoiceOf(c, s, "0" + std::to_string(bid / 10));
  } else if (s != 0) {
    ShowBubble(c, s, PassBubble(s));
    PlayEffect(c, "sys080.wav");
  }
  // The own bid shows no bubble, but ShowBubble with seat 0 hides the bubble that was up.
  if (s == 0) ShowBubble(c, 0, 0);
  // The next seat asked is (s+2)%3: after the own seat comes seat 2, after seat 1 the own seat,
  // and after seat 2 seat 1.
  const int t = (s + 2) % 3;
  if (t != 0) {
    RunOtherSeatClock(c, t);
  } else if (c.st.auction.LandlordKnown) {
    StartClock(c);
  } else {
    AskOwnBid(c, c.st.auction.BaseScore / 10);
  }
}

void OnLandlord(Client& c, int s, const wire::from_server::BidUpdate& m) {
  TableState& st = c.st;
  MainForm& f = c.forms.main;
  const float sx = st.layout.ScaleX, sy = st.layout.ScaleY;
  st.auction.LandlordKnown = true;
  st.auction.Multiplier = 1;
  f.lblDifen.caption = std::to_string(st.auction.BaseScore);
  f.lblBeishu.caption = "1";
  for (Control* x : {&f.lblDifen, &f.lblBeishu, &f.imgDifen, &f.imgBeishu}) x->visible = true;

  for (std::size_t i = 0; i < m.bottomCards.size(); ++i)
    LoadPicture(f.imgDipai[i], st.pictures.CardPictureIds, CardFace(CheckedCard(m.bottomCards[i])));
  // -1 is the value stored in IsLandlord for the named seat.
  st.Seats[std::size_t(s)].IsLandlord = -1;

  // Design-pixel spots of the landlord mark for each relative seat, scaled below.
  static constexpr double kMark[3][2] = {{130, 610}, {250, 100}, {650, 100}};
  f.imgDizhu.left = kMark[s][0] * double(sx);
  f.imgDizhu.top = kMark[s][1] * double(sy);
  if (s != 0) {
    SeatRecord& seat = st.Seats[std::size_t(s)];
    // Another landlord takes the three bottom cards, and its fan (index s−1) is redrawn at the new
    // count.
    seat.CardCount = std::int16_t(seat.CardCount + 3);
    ShowFan(c, s - 1, seat.CardCount);
  } else {
    SeatRecord& own = st.Seats[0];
    own.CardCount = kHandSlots;
    // The bottom cards are laid after the own slot 0 in steps of 0.22 card widths (17.6 for a
    // width of 80), raised by a fifth of their height; SortOwnHand keeps them raised.
    const double firstLeft = OwnImage(c, own.HandSlots[0].imageIndex).left;
    const double w = f.cardImage0[0].width;
    for (int k = wire::from_server::kDealtCards; k < kHandSlots; ++k) {
      HandSlot& slot = own.HandSlots[std::size_t(k)];
      slot.card = CheckedCard(m.bottomCards[std::size_t(k - wire::from_server::kDealtCards)]);
      slot.imageIndex = std::int16_t(k);
      Control& image = OwnImage(c, k);
      ShowOwnFace(c, k, slot.card);
      image.exists = true;
      image.left = firstLeft + k * 0.22 * w;
      image.top = st.round.HandBaseTop - image.height / 5;
      image.visible = true;
      f.BringToFront(image);
    }
  }
  f.imgDizhu.visible = true;
  if (s != 0) {
    ShowBubble(c, s, LandlordBubble(s));
    PlayVoiceOf(c, s, "03");
  }
  SortOwnHand(c, true);

  const int wilds = c.rules.WildCount;
  // Wild cards show only for a count from 1 to kMaxWildCards; otherwise Wugo is hidden.
  if (wilds >= 1 && wilds <= kMaxWildCards) {
    for (int i = 0; i < wilds; ++i) {
      Control& image = f.imgWugo[std::size_t(i)];
      LoadPicture(image, st.pictures.CardPictureIds, CardFace(CheckedCard(c.rules.WildCards[std::size_t(i)])));
      f.BringToFront(image);
      image.visible = true;
    }
    f.Wugo.visible = true;
  } else {
    f.Wugo.visible = false;
  }
}

void ShowCountdown(Client& c, std::uint32_t colour) {
  Control& number = c.forms.main.Number[0];
  number.caption = std::to_string(c.rules.CountdownSeconds);
  number.forecolor = colour;
}

}  // namespace

// Decided by the own profile's wealth alone, for every fan and every bottom back.
bool SecondBackStyle(const TableState& st) { return st.Profiles[0].Wealth >= kBackStyleWealth; }

void ShowFan(Client& c, int fan, int n) {
  // A count outside 1..kHandSlots throws rather than indexing past the tables.
  if (n < 1 || n > kHandSlots) throw std::runtime_error("a hidden hand of " + std::to_string(n) + " cards");
  MainForm& m = c.forms.main;
  Control& image = m.shanImage[std::size_t(fan)];
  const bool second = SecondBackStyle(c.st);
  // First-style backs sit at n−1 and second-style backs follow them: the second style with n = 5
  // loads kHandSlots + 4.
  LoadPicture(image, c.st.pictures.BackPictureIds, (second ? kHandSlots : 0) + n - 1);
  const DesignSize size = kFanSizes[second ? 1 : 0][std::size_t(n - 1)];
  image.width = size.width * double(c.st.layout.ScaleX);
  image.height = size.height * double(c.st.layout.ScaleY);
  // The fan stays where it lies in the z-order: the seat's played cards, shown before the fan
  // shrinks, must stay on top of it.
  image.visible = true;
}

void PlaceClock(Client& c, int s) {
  MainForm& m = c.forms.main;
  const double sx = c.st.layout.ScaleX, sy = c.st.layout.ScaleY;
  switch (s) {
    // Own seat at design (800, 550), left seat at the left edge, right seat at Wugo's left, all
    // scaled.
    case 0: m.Time_Img.left = 800 * sx, m.Time_Img.top = 550 * sy; break;
    case 1: m.Time_Img.left = 0, m.Time_Img.top = 235 * sy; break;
    default: m.Time_Img.left = m.Wugo.left, m.Time_Img.top = 235 * sy; break;
  }
  // The seconds label follows the clock, 48 right and 5 down in design pixels, scaled.
  m.Number[0].left = m.Time_Img.left + kClockNumberLeft * sx;
  m.Number[0].top = m.Time_Img.top + kClockNumberTop * sy;
}

void StartClock(Client& c, int seconds) {
  MainForm& m = c.forms.main;
  // Each start resets the seconds and the green colour.
  c.rules.CountdownSeconds = std::int16_t(seconds);
  ShowCountdown(c, kClockGreen);
  m.Number[0].visible = true;
  m.Time_Img.visible = true;
  // The seconds lie on the clock's plate, so they come to the front after it.
  m.BringToFront(m.Time_Img);
  m.BringToFront(m.Number[0]);
}

void ShowBubble(Client& c, int s, int picture) {
  MainForm& m = c.forms.main;
  AuctionState& a = c.st.auction;
  // With seat 0 or picture 0 no bubble is shown, but the earlier bubble is still hidden and the
  // seat recorded.
  if (s != 0 && picture != 0) {
    Control& bubble = m.Speak[std::size_t(s)];
    // Bubble pictures are indexed from the first bubble id.
    LoadPicture(bubble, c.st.pictures.BubblePictureIds, picture - kFirstBubblePictureId);
    PlaceBubble(c.st, bubble, s, picture);
    bubble.visible = true;
  }
  ArmTask(c.st, BubbleTask, true);
  // The previous bubble is hidden only when it belongs to another seat, so a new bubble for the
  // same seat stays up.
  if (a.BubbleSeat > 0 && a.BubbleSeat < kSeatCount && a.BubbleSeat != s) m.Speak[std::size_t(a.BubbleSeat)].visible = false;
  a.BubbleSeat = std::int16_t(s);
}

void OnRoundStart(Client& c, const wire::from_server::RoundStart& deal) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  // The lobby is told only when its window exists.
  if (c.ports.windows->Exists(kLobbyTitle)) PostToLobby(c, kMsgRoundStarted);
  PlayEffect(c, "sys010.wav");
  st.round.WildCard = deal.wildCard;
  st.auction.SecondCard = deal.secondCard;
  c.rules.WildCount = deal.wildCount;
  for (std::size_t i = 0; i < deal.wildCount && i < c.rules.WildCards.size(); ++i) c.rules.WildCards[i] = deal.wildCards[i];

  SeatRecord& own = st.Seats[0];
  // The own count must leave room for a full deal; a leftover hand that does not throws.
  if (own.CardCount < 0 || own.CardCount + wire::from_server::kDealtCards > kHandSlots)
    throw std::runtime_error("a deal over a hand that was not put away");
  for (CardCode card : deal.hand) own.HandSlots[std::size_t(own.CardCount++)].card = CheckedCard(card);
  const double w = m.cardImage0[0].width;
  for (int i = 0; i < own.CardCount; ++i) {
    own.HandSlots[std::size_t(i)].imageIndex = std::int16_t(i);
    Control& image = OwnImage(c, i);
    ShowOwnFace(c, i, own.HandSlots[std::size_t(i)].card);
    image.exists = true;
    // Each card's left is computed by RowLeft from the own anchor, the scale and the count.
    image.left = RowLeft(own.AnchorX, st.layout.ScaleX, 90, own.CardCount, i, w);
    image.top = st.round.HandBaseTop;
    image.visible = true;
    m.BringToFront(image);
  }
  SortOwnHand(c, false);

  for (int s = 1; s < kSeatCount; ++s) {
    SeatRecord& seat = st.Seats[std::size_t(s)];
    // The other seats get the dealt count, and slot k is shown by image k.
    seat.CardCount = wire::from_server::kDealtCards;
    for (int k = 0; k < kHandSlots; ++k) seat.HandSlots[std::size_t(k)].imageIndex = std::int16_t(k);
  }
  for (int fan = 0; fan < kOpponentFans; ++fan) ShowFan(c, fan, wire::from_server::kDealtCards);
  for (Control& bottom : m.imgDipai) {
    // The bottom backs use the same picture as a one-card fan of the chosen style.
    LoadPicture(bottom, st.pictures.BackPictureIds, SecondBackStyle(st) ? kHandSlots : 0);
    bottom.visible = true;
  }
}

void OnBidUpdate(Client& c, const wire::from_server::BidUpdate& m) {
  TableState& st = c.st;
  // Both countdowns stop on every bid event before the new state is shown.
  ArmTask(st, ReadyCountdownTask, false);
  ArmTask(st, TurnCountdownTask, false);
  // The base score only rises: a lower bid or a pass leaves it.
  if (m.event != BidEvent::AuctionOpen && m.bid > st.auction.BaseScore) st.auction.BaseScore = m.bid;
  const int s = RelativePositionOf(st, m.seatMask);
  switch (m.event) {
    case BidEvent::AuctionOpen:
      if (s == 0)
        AskOwnBid(c, 0);
      else
        RunOtherSeatClock(c, s);
      break;
    case BidEvent::SeatBid: OnSeatBid(c, s, m.bid); break;
    case BidEvent::Landlord: OnLandlord(c, s, m); break;
    default: break;
  }
  for (PlayerProfile& p : st.Profiles) p.VoiceDigit = p.Sex != 0 ? 3 : 2;
}

void OnBidButtonClick(Client& c, int k) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  if (!st.link.LoggedIn || k < 0 || k > kNoBidButton) return;
  const Control& button = m.btnJiaofen[std::size_t(k)];
  // A hidden or disabled button sends nothing, so a late click after the bid went out is dropped.
  if (!button.visible || !button.enabled) return;
  st.round.BidPending = false;
  HideClock(c);
  ArmTask(st, ReadyCountdownTask, false);
  // Button k bids 10·(k+1), so 0, 1 and 2 give 10, 20 and 30; no-bid sends 0.
  const std::uint8_t bid = k == kNoBidButton ? 0 : std::uint8_t(10 * (k + 1));
  QueuePacket(c, wire::from_client::Encode(wire::from_client::Bid{st.OwnMask(), bid}));
  HideBidButtons(c);
}

void RunTurnCountdownTask(Client& c) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  std::int16_t& seconds = c.rules.CountdownSeconds;
  if (seconds >= 1) {
    --seconds;
    // Below 6 seconds the number turns red: from 6, the tick shows 5 in red and, with voice on,
    // plays the countdown sound.
    const bool warning = seconds < 6;
    if (warning && st.sound.VoiceOn) {
      PlaySoundFile(c, st.sound.SoundTable[kSoundCountdown], false);
      SetSoundVolume(c, kFullVolume);
    }
    ShowCountdown(c, warning ? kClockRed : kClockGreen);
    return;
  }
  if (!m.enabled) m.enabled = true;
  if (c.forms.frmSelect.visible) UnloadChooser(c);
  // Without a connection it stops here, before the turn is ended and the clock hidden.
  if (c.ports.socket->State() != sock::Connected) return;
  st.round.MayPlay = false;
  HideChuPai(c);
  for (std::size_t k = 0; k < 3; ++k) m.Operation[k].visible = false;
  // Another seat's clock acts for nobody.
  if (st.auction.OwnPlayTurn) ActForOwnTurn(c);
  HideClock(c);
  // The seconds are reset to TurnSeconds for the next clock.
  seconds = st.round.TurnSeconds;
  ArmTask(st, TurnCountdownTask, false);
}

void RunReadyCountdownTask(Client& c) {
  TableState& st = c.st;
  std::int16_t& seconds = c.rules.CountdownSeconds;
  if (seconds > 0) {
    --seconds;
    ShowCountdown(c, seconds < 6 ? kClockRed : kClockGreen);
    return;
  }
  HideClock(c);
  // A bid left unanswered when the clock runs out goes to the server as a no-bid.
  if (st.round.BidPending) {
    st.round.BidPending = false;
    QueuePacket(c, wire::from_client::Encode(wire::from_client::Bid{st.OwnMask(), 0}));
    HideBidButtons(c);
  } else {
    // If the round is not prepared, the start button gets its continue face and is marked pressed
    // before ReadyAction.
    if (!st.round.RoundPrepared) {
      c.forms.main.AnNiu[kButtonStart].picture = ButtonPictureId(st, kStartContinuePicture);
      st.round.ButtonPressed[kButtonStart] = true;
    }
    ReadyAction(c);
  }
  ArmTask(st, ReadyCountdownTask, false);
}

void RunBubbleTask(Client& c) {
  const std::int16_t s = c.st.auction.BubbleSeat;
  // Only a side seat's bubble is hidden; seat 0 has none.
  if (s == 1 || s == 2) c.forms.main.Speak[std::size_t(s)].visible = false;
}

void InstallDealAuction(Client& c) {
  c.messages.roundStart = [&c](const auto& deal) { OnRoundStart(c, deal); };
  c.messages.bidUpdate = [&c](const auto& m) { OnBidUpdate(c, m); };
  c.input.On("MainForm", "btnJiaofen", InputKind::Click, [&c](const InputEvent& e) { OnBidButtonClick(c, e.index); });
  c.pumpTasks[TurnCountdownTask] = [&c] { RunTurnCountdownTask(c); };
  c.pumpTasks[ReadyCountdownTask] = [&c] { RunReadyCountdownTask(c); };
  c.pumpTasks[BubbleTask] = [&c] { RunBubbleTask(c); };
  // The bubble task stays armed once a bubble is gone: its runs then hide nothing.
  c.pumpTaskQuiet[BubbleTask] = [&c] {
    // Quiet when no side seat is recorded or its bubble is already hidden.
    const std::int16_t s = c.st.auction.BubbleSeat;
    return !(s == 1 || s == 2) || !c.forms.main.Speak[std::size_t(s)].visible;
  };
  // Each round display reset zeroes the base score and the bubble seat.
  c.roundDisplayResets.push_back([&c] {
    c.st.auction.BaseScore = 0;
    c.st.auction.BubbleSeat = 0;
  });
}

}  // namespace zandorel
