// One table: three seats, the round from the deal to the settlement, the bots and the clocks.
// The table knows no sockets: it is driven by calls with the current time and leaves what it has
// to say in its outbox, addressed to seat indexes (0..2; masks 1, 2, 4 on the wire).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "rules/classify.h"
#include "server/bot.h"
#include "server/cards.h"
#include "server/ledger.h"
#include "server/profile.h"
#include "server/settlement.h"
#include "server/messages.h"
#include "server/play_check.h"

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
  // Deals to hand out in turn (round n of the table gets deal n mod their number) instead of
  // shuffling; empty: shuffled from the table's seed.
  std::vector<Deal> deals;
  // Bots now and then answer a player's chat line with a short line of their own.
  bool botChat = false;
  double botChatDelay = 1.5;  // seconds from the player's line to the answer
};

// What a bot may say when it answers (UTF-8).
extern const std::vector<std::string> kBotChatLines;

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
  // The cards a seat shows on the table in the trick under way: its latest play, until it passes or
  // the trick is over.
  const std::vector<CardCode>& Shown(int seat) const { return shown_[seat]; }
  // The seat to act, or -1 between rounds.
  int Actor() const { return actor_; }

  // Player actions; anything out of turn or illegal is ignored and the turn goes on.
  void SeatHuman(int seat, const Profile& profile, double now);
  void SeatBot(int seat, double now);
  void Ready(int seat, double now);
  void Bid(int seat, int bid, double now);
  void Play(int seat, const PlayClaim& claim, double now);
  // A player's line goes to every player at the table; with bot chat on, a bot may answer it.
  void Chat(int seat, const std::string& text, double now);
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
  // Profiles whose balances or counters changed, and what the settlements among those changes did
  // to each seat's coins: to be stored together, before anything in the outbox is sent.
  std::vector<Profile>& Changed() { return changed_; }
  std::vector<LedgerEntry>& Ledger() { return ledger_; }
  // The server can no longer store results: no round starts here again. Between rounds the table
  // closes at once, each player getting `notice` in a ForcedExit; a round under way plays on and the
  // table closes in the same way after its settlement.
  void StopDealing(const std::string& notice);
  // The settlement just made could not be stored: its result is taken back out of the outbox, the
  // balances it changed go with the table (the stored ones stand), and every player gets `notice`.
  void VoidSettlement(const std::string& notice);
  // Accounts of players who are no longer at this table.
  std::vector<std::string>& Released() { return released_; }
  std::uint64_t RoundsPlayed() const { return rounds_; }
  // Also hands every packet the table addresses to a seat to `tap`, whoever sits there (a bot is
  // told what a player in its seat would be told): for tests and records of whole rounds.
  void Tap(std::function<void(int seat, const Packet&)> tap) { tap_ = std::move(tap); }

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
  // Every player gets a ForcedExit with the notice and leaves; the table closes.
  void CloseWithNotice(const std::string& notice);
  void Escape(int seat, bool penalty);
  // What the seat's player sees, into `v` (the table keeps one, so that its hand keeps its room).
  void ViewOf(int seat, BotView& v) const;
  void ActFor(int seat, double now, bool asBot);
  // The part of Play after the ruling: the accepted play leaves the hand and is shown.
  void Apply(int seat, const AcceptedPlay& accepted, double now);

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
  std::array<std::vector<CardCode>, 3> shown_{};
  int passes_ = 0;
  std::uint64_t rounds_ = 0;
  std::uint64_t dealsMade_ = 0;
  std::function<void(int seat, const Packet&)> tap_;

  // Bot chat has a random source of its own, so that chatting never changes the deals of a seed.
  std::mt19937_64 chatRng_;
  int botReplySeat_ = -1;
  double botReplyAt_ = -1;  // -1: no answer pending

  BotLedger* bots_ = nullptr;
  BotView view_;  // ActFor's view of the seat to act

  std::vector<Outgoing> outbox_;
  std::vector<Profile> changed_;
  std::vector<LedgerEntry> ledger_;
  std::string stopNotice_;  // non-empty: no round starts again
  std::vector<std::string> released_;
};

}  // namespace zandorel::server
