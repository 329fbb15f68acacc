#include "tablepic/demo_table.h"

#include <cmath>
#include <initializer_list>

#include "app/assemble.h"
#include "app/load_handler.h"
#include "rules/card_code.h"
#include "rules/classify.h"
#include "session/transport.h"
#include "wire/from_server.h"

namespace zandorel {

namespace {

namespace in = wire::from_server;

// Each mask is a single bit. With the own seat at 2, the left seat is 4 and the right seat is 1.
constexpr std::uint8_t kOwn = 2, kLeft = 4, kRight = 1;  // alice, bob, carol
constexpr int kWildRank = 9;
constexpr int kSpade = 1, kHeart = 2, kClub = 4, kDiamond = 8;

// A card of the deck under its own id; the nines are the round's wild cards. A wild card in a play
// carries the rank it stands for beside its suit bit.
CardCode Card(int rank, int suitBit, int standsFor = 0) {
  // Spade, heart and club map to 0, 1 and 2. Any other bit, including the 0 passed for jokers,
  // maps to 3.
  const int suitIndex = suitBit == kSpade ? 0 : suitBit == kHeart ? 1 : suitBit == kClub ? 2 : 3;
  // Ranks below 16 take four ids each from 0, so the seven of clubs is (7 - 3) * 4 + 2 = 18. Ranks
  // 16 and 17 take 52 and 53.
  const int id = rank >= 16 ? 36 + rank : (rank - 3) * 4 + suitIndex;
  // The stands-for rank sits above the suit bit, so Wild(kHeart, 6) packs 2 | 6 << 4 = 98. Plain
  // cards keep just the suit bit.
  return MakeCardCode(rank, suitBit | (standsFor << 4), rank == kWildRank, id);
}
CardCode Wild(int suitBit, int standsFor) { return Card(kWildRank, suitBit, standsFor); }

// Every seat message is addressed to the own mask. Only the seat, names, face, wealth, level and
// tag vary; the region and record are fixed.
in::SeatInfo Seat(std::uint8_t mask, const char* account, const char* nickname, const char* face, std::uint64_t wealth,
                  const char* level, const char* tag) {
  in::SeatInfo m;
  m.receiverMask = kOwn;
  m.seatMask = mask;
  m.account = account;
  m.nickname = nickname;
  m.face = face;
  m.sex = face[0] == 'm' ? 1 : 0;
  m.region = "北京";
  m.points = 300;
  m.wealth = wealth;
  m.levelName = level;
  m.logins = 12;
  m.wins = 5;
  m.losses = 4;
  m.tag = tag;
  m.voiceCodeA = "a";
  m.voiceCodeB = "b";
  return m;
}

// Cards are stored in the order given, and count grows by one per card.
in::TurnUpdate Turn(std::uint8_t actor, std::uint8_t next, int pattern = 0, std::initializer_list<CardCode> cards = {},
                    bool trickOver = false) {
  in::TurnUpdate m;
  m.actorMask = actor;
  m.nextMask = next;
  m.trickOver = trickOver;
  m.pattern = std::uint8_t(pattern);
  for (CardCode card : cards) m.cards[m.count++] = card;
  return m;
}
// A pass is a turn with no cards and pattern 0.
in::TurnUpdate Pass(std::uint8_t actor, std::uint8_t next, bool trickOver = false) {
  return Turn(actor, next, 0, {}, trickOver);
}

}  // namespace

std::string DemoTable::System::CommandLine() { return "alice$t1$127.0.0.1$4000$东区 一号桌$0$$0$$$"; }

// The ports are built in a lambda because c_ needs them at construction. system_, line_ and lobby_
// are declared before c_, so they are already constructed.
DemoTable::DemoTable(bool small) : c_([this] {
    Ports p;
    p.socket = &line_;
    p.system = &system_;
    p.windows = &lobby_;
    return p;
  }()) {
  // The screen size is set before assembly so the layout reads the reduced size.
  if (small) system_.width = 800, system_.height = 600;
  AssembleClient(c_);
  OnMainFormLoad(c_);
  Wait(0.3);  // connected, the login sent
  Receive(in::EnterResult{20, in::EnterResult::kAccepted, ""});
  Receive(Seat(kOwn, "alice", "青竹", "m4", 12800, "三段", "棋友"));
  Receive(Seat(kLeft, "bob", "远山", "m9", 90, "五段", "高手"));
  Receive(Seat(kRight, "carol", "白鹭", "w3", 9560, "二段", "新手"));
}


void DemoTable::Click(const char* control, int index) {
  InputEvent e;
  e.form = "MainForm";
  e.control = control;
  e.index = index;
  // Hand cards react to a mouse press and every other control to a click.
  e.kind = std::string(control) == "cardImage0" ? InputKind::MouseDown : InputKind::Click;
  c_.input.Dispatch(e);
}

void DemoTable::Wait(double seconds) {
  // The pump runs 20 ticks per second, so 2.5 s is 50 ticks and 0.15 s rounds to 3.
  const int ticks = int(std::lround(seconds * 20));
  for (int i = 0; i < ticks; ++i) PumpTick(c_);
}

void DemoTable::PlayFirstTrick() {
  in::RoundStart deal;
  const CardCode hand[17] = {Card(3, kSpade),  Card(3, kHeart),  Card(4, kSpade),  Card(4, kHeart), Card(6, kSpade),
                             Card(7, kClub),   Card(7, kHeart),  Card(8, kSpade),  Card(8, kClub),  Card(9, kSpade),
                             Card(10, kSpade), Card(11, kSpade), Card(12, kSpade), Card(14, kSpade), Card(15, kClub),
                             Card(16, 0),      Card(10, kHeart)};
  for (int i = 0; i < 17; ++i) deal.hand[std::size_t(i)] = hand[i];
  deal.wildCard = Card(kWildRank, kSpade);
  deal.wildCount = 4;
  deal.wildCards = {Card(9, kSpade), Card(9, kHeart), Card(9, kClub), Card(9, kDiamond)};
  Receive(deal);
  Receive(in::BidUpdate{kRight, 0, in::BidEvent::AuctionOpen, {}});
  Receive(in::BidUpdate{kRight, 30, in::BidEvent::Landlord, {Card(15, kHeart), Card(14, kDiamond), Card(5, kDiamond)}});
  // A pass from carol to carol that ends a trick gives her the lead.
  Receive(Pass(kRight, kRight, true));  // the round opens: carol leads

  // A hard bomb of fives; the others pass and the trick is carol's.
  Receive(Turn(kRight, kLeft, HardBomb, {Card(5, kSpade), Card(5, kHeart), Card(5, kClub), Card(5, kDiamond)}));
  // Lets the clocks run and the bomb's display settle before bob acts.
  Wait(2.5);
  Receive(Pass(kLeft, kOwn));
  Click("Operation", 2);  // the player passes too
  Receive(Pass(kOwn, kRight));
  // The same pass again with trickOver set closes the trick back to carol.
  Receive(Pass(kOwn, kRight, true));

}

in::TurnUpdate DemoTable::SecondLead() { return Turn(kRight, kLeft, Pair, {Card(6, kClub), Wild(kHeart, 6)}); }

void DemoTable::PlayToOwnTurn() {
  PlayFirstTrick();
  Receive(SecondLead());
  Receive(Pass(kLeft, kOwn));
  const SeatRecord& own = c_.st.Seats[0];
  // Cards are found by rank in the sorted slots and clicked through their image index, because
  // sorting moves cards away from their images.
  for (int slot = 0; slot < own.CardCount; ++slot)
    if (RankOf(own.HandSlots[std::size_t(slot)].card) == 7) Click("cardImage0", own.HandSlots[std::size_t(slot)].imageIndex);
}

void DemoTable::PlayToLastTrick() {
  // The client's own play goes out first; the server's echo of it follows.
  Click("Operation", 0);  // the sevens go
  Receive(Turn(kOwn, kRight, Pair, {Card(7, kClub), Card(7, kHeart)}));
  Receive(Turn(kRight, kLeft, Pair, {Card(15, kSpade), Card(15, kHeart)}));
  Receive(Pass(kLeft, kOwn));
  Click("Operation", 2);
  Receive(Pass(kOwn, kRight));
  Receive(Pass(kOwn, kRight, true));
  // The wild nine stands for 9 inside the straight of diamonds from 6 to the ace.
  Receive(Turn(kRight, kLeft, Straight,
               {Card(6, kDiamond), Card(7, kDiamond), Card(8, kDiamond), Wild(kDiamond, 9), Card(10, kDiamond),
                Card(11, kDiamond), Card(12, kDiamond), Card(13, kDiamond), Card(14, kDiamond)}));
  Receive(Pass(kLeft, kOwn));
  Click("Operation", 2);
  Receive(Pass(kOwn, kRight));
  Receive(Pass(kOwn, kRight, true));
  Receive(Turn(kRight, kLeft, Triples, {Card(13, kClub), Card(13, kHeart), Card(13, kSpade)}));
}

void DemoTable::PlayNextRoundToLastTrick() {
  // After the settlement all three players must be ready before the next deal.
  Click("AnNiu", 2);
  for (const char* account : {"alice", "bob", "carol"}) Receive(in::PlayerReady{account, true});
  PlayToOwnTurn();
  PlayToLastTrick();
}

in::RoundResult DemoTable::Result() {
  // Stake 10, base 30, the bomb's ×4: each farmer owes 120 to the landlord. Bob has only 90, so his
  // loss is capped there; carol takes the 210 paid in, less the tax of 6.
  in::RoundResult r;
  r.roomStake = 10;
  r.revealedMasks = {kLeft, kRight};
  const CardCode bob[17] = {Card(3, kClub),   Card(3, kDiamond), Card(4, kClub),  Card(4, kDiamond), Card(6, kHeart),
                            Card(7, kSpade),  Card(8, kHeart),   Card(9, kClub),  Card(10, kClub),   Card(11, kHeart),
                            Card(11, kClub),  Card(12, kHeart),  Card(12, kClub), Card(14, kHeart),  Card(14, kClub),
                            Card(15, kDiamond), Card(17, 0)};
  // Only bob's cards are revealed, because carol went out and holds none.
  for (int i = 0; i < 17; ++i) r.revealedCards[0][std::size_t(i)] = bob[i];
  // Each row holds the mask, the total before the cap and tax, the final amount, and the level.
  r.rows[0] = {kRight, 240, 204, 2};
  r.rows[1] = {kOwn, -120, -120, 3};
  r.rows[2] = {kLeft, -120, -90, 5};
  return r;
}

}  // namespace zandorel
