// A round in play on virtual time: alice (own seat, mask 2) dealt seventeen cards, bob on the left
// (mask 4) named landlord, and the messages of the playing half that these tests build.
#pragma once
#include <initializer_list>
#include <vector>

#include "table_fixture.h"
#include "wire/from_client.h"

namespace zandorel::testing {

inline constexpr std::uint8_t kOwnMask = 2, kLeftMask = 4, kRightMask = 1;

// Seventeen cards, a card of every rank 3..2 in one suit, a second 3, a 4 and both jokers. With
// `wild` the round's wild cards are the 2s.
inline wire::from_server::RoundStart DealOf(bool wild) {
  wire::from_server::RoundStart d;
  int id = 0;
  for (int r = 3; r <= 15; ++r) d.hand[std::size_t(id)] = MakeCardCode(r, 1, wild && r == 15, id), ++id;
  d.hand[13] = MakeCardCode(3, 2, false, 13);
  d.hand[14] = MakeCardCode(4, 8, false, 14);
  d.hand[15] = MakeCardCode(16, 0, false, 52);
  d.hand[16] = MakeCardCode(17, 1, false, 53);
  d.wildCard = MakeCardCode(15, 1, wild, 12);
  d.wildCount = wild ? 4 : 0;
  for (int s = 0; s < 4 && wild; ++s) d.wildCards[std::size_t(s)] = MakeCardCode(15, 1 << s, true, s == 0 ? 12 : 40 + s);
  return d;
}

// A card as a play message shows it; a wild card carries the rank it stands for beside its suit bit.
inline CardCode Shown(int rank, int suitBit, int id, int standsFor = 0) {
  return MakeCardCode(rank, suitBit | (standsFor << 4), standsFor != 0, id);
}

inline wire::from_server::TurnUpdate Turn(std::uint8_t actor, std::uint8_t next, int pattern = 0,
                                          std::initializer_list<CardCode> cards = {}, bool trickOver = false) {
  wire::from_server::TurnUpdate m;
  m.actorMask = actor;
  m.nextMask = next;
  m.trickOver = trickOver;
  m.pattern = std::uint8_t(pattern);
  for (CardCode card : cards) m.cards[m.count++] = card;
  return m;
}

inline wire::from_server::TurnUpdate Pass(std::uint8_t actor, std::uint8_t next) { return Turn(actor, next); }

// Dealt, bob named landlord with 20, and the round's opening message: bob to lead.
inline void StartPlaying(LiveTable& x, bool wild) {
  SeatAll(x);
  wire::from_server::BidUpdate open{kLeftMask, 0, wire::from_server::BidEvent::AuctionOpen, {}};
  wire::from_server::BidUpdate named{kLeftMask, 20, wire::from_server::BidEvent::Landlord, {}};
  named.bottomCards = {MakeCardCode(14, 2, false, 30), MakeCardCode(9, 4, false, 31), MakeCardCode(5, 4, false, 32)};
  ASSERT_FALSE(x.Receive(DealOf(wild)));
  ASSERT_FALSE(x.Receive(open));
  ASSERT_FALSE(x.Receive(named));
  ASSERT_FALSE(x.Receive(Turn(kLeftMask, kLeftMask, 0, {}, true)));
  x.t.sound.plays.clear();
  x.t.socket.sent.clear();
}

template <class M>
std::vector<M> SentOf(const FakeTable& t) {
  std::vector<M> out;
  for (const Packet& p : t.SentPackets())
    if (auto m = wire::Decode<M>(p)) out.push_back(*m);
  return out;
}

}  // namespace zandorel::testing
