// One table: three seats, the round from the deal to the settlement, the bots and the clocks.
// The table knows no sockets: it is driven by calls with the current time and leaves what it has
// to say in its outbox, addressed to seat indexes (0..2; masks 1, 2, 4 on the wire).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "rules/classify.h"
#include "server/bot.h"
#include "server/cards.h"
#include "server/profile.h"
#include "server/settlement.h"
#include "server/messages.h"

namespace zandorel::server {

struct TableConfig {
  int turnSeconds = 20;
  int bidSeconds = 20;          // the client's bid clock always starts at 20
  double botDelay = 2.0;        // before bots fill empty seats, and before each bot move
  bool wild = true;
  std::int32_t roomStake = 100;
  double graceSeconds = 75.0;   // how long a seat waits for a player whose link dropped
  double clockSlack = 5.0;      // the player's own clock runs out first and acts for it
  std::int64_t botWealth = 1'000'000;
};

enum class Phase { Waiting, Bidding, Playing };

// What a bot has played on this server so far, by its account: every table it sits at shows it,
// as the account store does for players.
struct BotRecord {
  std::int64_t points = 0;
  std::int32_t seatings = 0;  // shown as its logins
  std::int32_t wins = 0;
  std::int32_t losses = 0;
};
using BotLedger = std::map<std::string, BotRecord>;

// Turns pass from seat index i to (i + 2) mod 3: masks 1, 4, 2, 1, ...
constexpr int NextSeat(int seat) { return (seat + 2) % 3; }

class Table {
 public:
  Table(int id, const TableConfig& config, std::uint64_t seed);
  // The bots' records this table reads when a bot sits down and adds its rounds to; without one,
  // every bot sits down new.
  void UseBotLedger(BotLedger* ledger) { bots_ = ledger; }

  struct Outgoing {
    std::string account;  // the seat's player when the packet was written
    Packet packet;
  };

  int id() const { return id_; }
  Phase phase() const { return phase_; }
  // A seat a newcomer may take now, or -1.
  int OpenSeat() const;
  bool HasHumans() const;
  bool Closed() const { return closed_; }
  const Profile* Occupant(int seat) const;
  bool IsHuman(int seat) const;
  bool IsConnected(int seat) const;
  int Landlord() const { return landlord_; }
  std::int64_t Multiplier() const { return multiplier_; }
  const std::vector<CardCode>& Hand(int seat) const { return seats_[seat].hand; }
  int Actor() const { return actor_; }

  // Player actions; anything out of turn or illegal is ignored and the turn goes on.
  void SeatHuman(int seat, const Profile& profile, double now);
  void SeatBot(int seat, double now);
  void Ready(int seat, double now);
  void Bid(int seat, int bid, double now);
  void Play(int seat, const PlayClaim& claim, double now);
  void Chat(int seat, const std::string& text);
  // The leave packet, or a player the server takes away (`notice` non-empty: an operator or a
  // newer login of the same account; the player gets the notice and pays no penalty).
  void Leave(int seat, double now, const std::string& notice = {});
  void LinkLost(int seat, double now);
  void LinkBack(int seat);

  // Runs everything that is due: bots, clocks, the grace of dropped links.
  void Tick(double now);
  // The earliest time something is due (a large value when nothing is).
  double NextDue() const;

  std::vector<Outgoing>& Outbox() { return outbox_; }
  // Profiles whose balances or counters changed, to be stored together.
  std::vector<Profile>& Changed() { return changed_; }
  // Accounts of players who are no longer at this table.
  std::vector<std::string>& Released() { return released_; }
  std::uint64_t RoundsPlayed() const { return rounds_; }

 private:
  enum class Kind { Empty, Human, Bot };
  struct Seat {
    Kind kind = Kind::Empty;
    Profile profile;
    bool ready = false;
    bool connected = true;
    double dropAt = 0;
    double readyAt = 0;  // a bot's ready
    std::vector<CardCode> hand;
    int plays = 0;
  };

  void Send(int seat, const Packet& p);
  void Broadcast(const Packet& p);
  void SendSeatInfo(int about);
  void StartRound(double now);
  void EndAuction(double now, int lastBidder, int lastBid);
  void Settle(int winner);
  void SendResults(sent::RoundResult sheet);
  void RedealAfterNoBid();
  void AfterRound(double now);
  void ArmClock(double now);
  void Vacate(int seat, double now);
  void CloseTable(int quitter, std::uint8_t reason);
  void Escape(int seat, bool penalty);
  BotView ViewOf(int seat) const;
  void ActFor(int seat, double now, bool asBot);

  int id_;
  TableConfig config_;
  std::mt19937_64 rng_;
  std::array<Seat, 3> seats_{};
  Phase phase_ = Phase::Waiting;
  bool closed_ = false;
  double fillAt_ = -1;  // when bots take the empty seats

  // The round.
  Deal deal_;
  WildRules wild_;
  int actor_ = -1;
  double actAt_ = 0;  // when the actor's clock runs out (or a bot moves)
  int bidsMade_ = 0;
  int highestBid_ = 0;
  int highestBidder_ = -1;
  int firstBidder_ = 0;
  int landlord_ = -1;
  std::int64_t multiplier_ = 1;
  Reading last_{};
  int lastSeat_ = -1;  // -1: the actor leads
  int passes_ = 0;
  std::uint64_t rounds_ = 0;

  BotLedger* bots_ = nullptr;
  std::vector<Outgoing> outbox_;
  std::vector<Profile> changed_;
  std::vector<std::string> released_;
};

}  // namespace zandorel::server
