// A scripted player over loopback for the server's tests: it logs in with a ticket of the given
// secret, bids nothing (or `bidWith` while no one has bid as much), leads its lowest card and passes
// otherwise.
#pragma once
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "loopback_client.h"
#include "received.h"
#include "server/simple_play.h"
#include "server/table.h"
#include "server/ticket.h"

namespace zandorel::server::testing {

// Holds its link, login ticket, seat mask and hand, and changes them only inside React. React must
// be called repeatedly to drain new packets, and it sends bids and plays whenever the server's
// messages hand this player the turn.
struct ScriptedPlayer {
  ScriptedPlayer(int port, std::string who, const std::string& secret)
      : link(std::make_unique<LoopbackClient>(port)), account(std::move(who)) {
    // The ticket expires one hour after construction, by the wall clock.
    ticket = MakeTicket(secret, account, static_cast<std::int64_t>(std::time(nullptr)) + 3600);
  }
  // Ready and every move send mask, which stays 0 until React has seen a SeatInfo, so Login has to
  // come first.
  void Login() { link->Send(wire::from_client::Encode(wire::from_client::EnterTable{account, ticket}).value()); }
  void Ready() { link->Send(wire::from_client::Encode(wire::from_client::SeatStatus{mask, true})); }
  void Bid() {
    ++moves;
    // Bids bidWith only when it beats the highest bid seen in this auction, and sends 0 otherwise;
    // for example, with bidWith 20 after another seat bid 20, it sends 0.
    const int bid = bidWith > highestBid ? bidWith : 0;
    link->Send(wire::from_client::Encode(wire::from_client::Bid{mask, static_cast<std::uint8_t>(bid)}));
  }
  void Act(bool leads) {
    ++moves;
    // leads is the trickOver flag of the turn message that handed over the turn, so SimplePlay
    // knows whether a fresh trick is being opened.
    link->Send(wire::from_client::Encode(SimplePlay(mask, hand, leads)));
  }
  void React() {
    link->Poll();
    // handled counts the packets already processed, so each packet is acted on once even though
    // received keeps them all.
    for (; handled < link->received.size(); ++handled) {
      const Packet p = link->received[handled];
      switch (p.MessageType()) {
        case msg::SeatInfo:
          // Every SeatInfo carries the receiver's own mask, but only the first one, read while
          // mask is still 0, is used.
          if (mask == 0) mask = wire::Decode<sent::SeatInfo>(p)->receiverMask;
          break;
        case msg::RoundStart: {
          const auto deal = wire::Decode<sent::RoundStart>(p);
          // A new deal replaces the hand and forgets the last landlord, so the bid-following below
          // applies again.
          hand.assign(deal->hand.begin(), deal->hand.end());
          landlordKnown = false;
          break;
        }
        case msg::BidUpdate: {
          const auto bid = wire::Decode<sent::BidUpdate>(p);
          // Opening the auction resets the highest bid, and each seat bid can raise it.
          if (bid->event == sent::BidEvent::AuctionOpen) highestBid = 0;
          if (bid->event == sent::BidEvent::SeatBid) highestBid = std::max<int>(highestBid, bid->bid);
          if (bid->event == sent::BidEvent::AuctionOpen && bid->seatMask == mask) Bid();
          // Bids when seated right after the seat that just bid, but only until the landlord is
          // named, because a SeatBid repeating the last bid follows the Landlord event and must
          // not prompt another bid.
          if (bid->event == sent::BidEvent::SeatBid && !landlordKnown &&
              MaskOf(NextSeat(*SeatOfMask(bid->seatMask))) == mask)
            Bid();
          if (bid->event == sent::BidEvent::Landlord) {
            landlordKnown = true;
            // Only the named landlord adds the bottom cards to its hand.
            if (bid->seatMask == mask) hand.insert(hand.end(), bid->bottomCards.begin(), bid->bottomCards.end());
          }
          break;
        }
        case msg::TurnUpdate: {
          const auto turn = wire::Decode<sent::TurnUpdate>(p);
          // Drops the cards it just played, matched by card id, so the hand follows what the
          // server holds.
          if (turn->actorMask == mask)
            for (int i = 0; i < turn->count; ++i)
              std::erase_if(hand, [&](CardCode c) { return CardIdOf(c) == CardIdOf(turn->cards[i]); });
          if (turn->nextMask == mask) Act(turn->trickOver);
          break;
        }
        case msg::RoundResult:
          // Counts finished rounds; with readyAfterResult set, pressing Ready again lets the next
          // round start.
          ++results;
          if (readyAfterResult) Ready();
          break;
        default: break;
      }
    }
  }
  // Decodes every packet received so far of type M, including those React has already handled.
  template <class M>
  std::vector<M> Got() const {
    return DecodeAll<M>(link->received);
  }

  std::unique_ptr<LoopbackClient> link;
  std::string account;
  std::string ticket;
  // Stays 0 until the first SeatInfo arrives.
  std::uint8_t mask = 0;
  std::vector<CardCode> hand;
  bool landlordKnown = false;
  std::size_t handled = 0;
  int moves = 0;  // bids and plays sent
  int results = 0;
  int bidWith = 0;  // 10, 20 or 30 to bid when it can
  int highestBid = 0;
  bool readyAfterResult = false;  // presses the start button again after every result
};

}  // namespace zandorel::server::testing
