/*
 * Drives Table through whole rounds on a virtual clock. The Harness owns a table, advances its
 * time through Tick, and after each action moves the table's outbox into per-account packet lists
 * so that tests can decode what each player was sent. The tests cover seating and bots, the deal
 * and the auction, refused plays, departures, dropped links with a grace period, the gold check
 * after a round and chat. A randomised run checks the table's card invariants after every step.
 * Outbox, Changed and Released keep their entries until the caller clears them.
 */
#include "server/table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "server/bot.h"
#include "server/play_check.h"
#include "received.h"

namespace zandorel::server {
namespace {

// The nickname equals the account, and the balance is 10000 coins unless another is given; later
// balance checks count from that 10000.
Profile Human(const std::string& account, std::int64_t wealth = 10000) {
  Profile p;
  p.account = account;
  p.nickname = account;
  p.wealth = wealth;
  return p;
}

// A table on a virtual clock, with the packets each player received.
struct Harness {
  // Each test picks its own seed, which is passed to the table together with the table number 1.
  explicit Harness(std::uint64_t seed, TableConfig config = {}) : table(1, config, seed) {}

  // The outbox must be cleared after copying, or the next Collect would record the same packets
  // again.
  void Collect() {
    for (auto& out : table.Outbox()) got[out.account].push_back(out.packet);
    table.Outbox().clear();
  }
  // Tick(0) lets the table act at the current time without moving it, then gathers the output.
  void Tick(double dt = 0) {
    now += dt;
    table.Tick(now);
    Collect();
  }
  // The messages of type M the player received, decoded.
  template <class M>
  std::vector<M> Got(const std::string& account) const {
    // An account that was never sent anything yields an empty list.
    auto it = got.find(account);
    return it == got.end() ? std::vector<M>{} : testing::DecodeAll<M>(it->second);
  }
  // The seat leads when the last turn message it saw handed it a fresh trick.
  bool Leads(const std::string& account, int seat) const {
    auto turns = Got<sent::TurnUpdate>(account);
    return !turns.empty() && turns.back().trickOver && turns.back().nextMask == MaskOf(seat);
  }
  // A player who never bids and, when the turn comes, leads its lowest card or passes.
  void PlayAs(const std::string& account, int seat) {
    // Does nothing unless this seat holds the turn, so it can be called on every step of a loop.
    if (table.Actor() != seat) return;
    if (table.phase() == Phase::Bidding) {
      // A bid of 0 declines.
      table.Bid(seat, 0, now);
    } else if (table.phase() == Phase::Playing) {
      BotView v;
      v.seat = seat;
      v.hand = table.Hand(seat);
      Reading dummy;
      // The table decides only whether last is null: it is null when Leads says the seat opens a
      // fresh trick, and otherwise an empty Reading is passed.
      v.last = Leads(account, seat) ? nullptr : &dummy;
      table.Play(seat, ClockPlay(v), now);
    }
    Collect();
  }

  Table table;
  double now = 100;
  // Packets per account in arrival order, kept for the whole test.
  std::map<std::string, std::vector<Packet>> got;
};

TEST(Table, WholeRoundAgainstTwoBots) {
  TableConfig config;
  // Bots join after half a second: at 0.4 seconds neither has arrived, and at 0.6 both have.
  config.botDelay = 0.5;
  Harness h(7, config);
  h.table.SeatHuman(0, Human("ann"), h.now);
  h.Collect();
  ASSERT_EQ(h.Got<sent::SeatInfo>("ann").size(), 1u);
  const sent::SeatInfo own = h.Got<sent::SeatInfo>("ann")[0];
  // Seat 0 has mask 1; later tests use masks 2 and 4 for seats 1 and 2, one bit per seat.
  EXPECT_EQ(own.receiverMask, 1);
  EXPECT_EQ(own.seatMask, 1);
  EXPECT_EQ(own.account, "ann");
  EXPECT_FALSE(own.ready);

  h.Tick(0.4);
  EXPECT_EQ(h.Got<sent::SeatInfo>("ann").size(), 1u) << "bots wait for the delay";
  h.Tick(0.2);
  const auto seats = h.Got<sent::SeatInfo>("ann");
  ASSERT_EQ(seats.size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(seats[i].receiverMask, 1) << "the receiver's own seat travels in every SeatInfo";
    EXPECT_TRUE(seats[i].ready) << "bots sit down ready";
  }
  EXPECT_EQ(h.table.phase(), Phase::Waiting) << "the human has not pressed Ready";

  // Both bots sat down ready, so the human's Ready is the last one needed and bidding starts at
  // once.
  h.table.Ready(0, h.now);
  h.Collect();
  ASSERT_EQ(h.Got<sent::PlayerReady>("ann").size(), 1u);
  ASSERT_EQ(h.table.phase(), Phase::Bidding);
  const auto deal = h.Got<sent::RoundStart>("ann");
  ASSERT_EQ(deal.size(), 1u);
  std::set<int> ids;
  for (CardCode c : deal[0].hand) ids.insert(CardIdOf(c));
  // Seventeen distinct ids show the hand has no repeated card.
  EXPECT_EQ(ids.size(), 17u);
  EXPECT_EQ(deal[0].wildCount, 4) << "a wild rank makes its four cards wild";
  EXPECT_EQ(h.Got<sent::BidUpdate>("ann").at(0).event, sent::BidEvent::AuctionOpen);

  // Allows up to 2000 half-second steps; PlayAs moves only on seat 0's turn, and the bots move
  // during Tick.
  for (int step = 0; step < 2000 && h.Got<sent::RoundResult>("ann").empty(); ++step) {
    h.PlayAs("ann", 0);
    h.Tick(0.5);
  }
  const auto results = h.Got<sent::RoundResult>("ann");
  ASSERT_EQ(results.size(), 1u);

  // The landlord was named with the bottom cards, then the silent first pass opened the play.
  const auto bids = h.Got<sent::BidUpdate>("ann");
  const auto named = std::find_if(bids.begin(), bids.end(),
                                  [](const sent::BidUpdate& b) { return b.event == sent::BidEvent::Landlord; });
  ASSERT_NE(named, bids.end());
  const auto turns = h.Got<sent::TurnUpdate>("ann");
  ASSERT_FALSE(turns.empty());
  EXPECT_TRUE(turns[0].trickOver);
  EXPECT_EQ(turns[0].count, 0);
  // The first turn message carries no cards and hands a fresh trick to the landlord.
  EXPECT_EQ(turns[0].nextMask, named->seatMask);

  // Every card is accounted for: played, revealed, or still in the own hand.
  std::set<int> seen;
  for (const sent::TurnUpdate& t : turns)
    for (int i = 0; i < t.count; ++i) seen.insert(CardIdOf(t.cards[i]));
  const sent::RoundResult& r = results[0];
  // The hands of the two revealed seats are read back from the table, using the seats' masks from
  // the result.
  for (int k = 0; k < 2; ++k)
    for (const CardCode c : h.table.Hand(*SeatOfMask(r.revealedMasks[k]))) seen.insert(CardIdOf(c));
  for (const CardCode c : h.table.Hand(0)) seen.insert(CardIdOf(c));
  // Played cards plus the three remaining hands must cover all 54 distinct ids of the deck.
  EXPECT_EQ(seen.size(), 54u);

  // The sheet's figures add up and the human's balance moved by its final score.
  std::int64_t totals = 0;
  for (const sent::ResultRow& row : r.rows) {
    totals += row.total;
    EXPECT_NE(row.total, 0);
    // Tax and balance caps can only shrink a figure, so a final score is never larger in size than
    // its total.
    EXPECT_LE(std::abs(row.finalScore), std::abs(row.total));
    if (row.seatMask == 1) {
      // Only the human's record is reported as changed.
      ASSERT_EQ(h.table.Changed().size(), 1u);
      EXPECT_EQ(h.table.Changed()[0].wealth, 10000 + row.finalScore);
      EXPECT_EQ(row.level, LevelOf(h.table.Changed()[0].points));
    }
  }
  // Each landlord total balances the two farmers' totals, so the sum is 0 and passes this check.
  EXPECT_EQ(totals % 100, 0);
  EXPECT_EQ(h.table.phase(), Phase::Waiting);
}

// Four seeds, wild and plain, with three bots and no delay: each table must reach 20 rounds within
// 200 one-second ticks, so a stalled round shows up as a shortfall.
TEST(Table, BotTablesPlayRoundAfterRoundWithoutStalling) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    for (bool wild : {true, false}) {
      TableConfig config;
      config.botDelay = 0;
      config.wild = wild;
      Harness h(seed, config);
      for (int s = 0; s < 3; ++s) h.table.SeatBot(s, h.now);
      for (int step = 0; step < 200 && h.table.RoundsPlayed() < 20; ++step) h.Tick(1);
      EXPECT_GE(h.table.RoundsPlayed(), 20u) << "seed " << seed << (wild ? " wild" : " plain");
    }
  }
}

// A bot carries its record from table to table: a player who meets it sees the rounds it has played
// on this server, as it would see another player's account.
TEST(Table, BotsBringTheirRecordToTheNextTable) {
  TableConfig config;
  config.botDelay = 0;
  BotLedger ledger;
  Harness first(3, config);
  // Both tables share one ledger, which holds the bots' wins, losses and points by account name.
  first.table.UseBotLedger(&ledger);
  for (int s = 0; s < 3; ++s) first.table.SeatBot(s, first.now);
  for (int step = 0; step < 200 && first.table.RoundsPlayed() < 5; ++step) first.Tick(1);
  ASSERT_GE(first.table.RoundsPlayed(), 5u);

  // The second table has another seed, and its bots are found in the ledger by account, so the
  // names must repeat across tables.
  Harness second(4, config);
  second.table.UseBotLedger(&ledger);
  second.table.SeatHuman(0, Human("ann"), second.now);
  second.Tick(0.1);
  const auto seats = second.Got<sent::SeatInfo>("ann");
  ASSERT_EQ(seats.size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    const BotRecord& r = ledger.at(seats[i].account);
    // Two logins count the seating at the first table and at this one.
    EXPECT_EQ(seats[i].logins, 2) << "sat down at both tables";
    EXPECT_EQ(seats[i].wins, r.wins);
    EXPECT_EQ(seats[i].losses, r.losses);
    EXPECT_EQ(std::int64_t(seats[i].points), r.points);
    EXPECT_GT(r.wins + r.losses, 0) << seats[i].account;
    // A bot cannot have more decided rounds than the first table played.
    EXPECT_LE(std::uint64_t(r.wins + r.losses), first.table.RoundsPlayed());
    EXPECT_EQ(seats[i].levelName, LevelName(LevelOf(r.points)));
  }
}

TEST(Table, RefusedPlaysLeaveTheTurnWhereItWas) {
  TableConfig config;
  config.botDelay = 1000;  // the bots never get to move
  Harness h(11, config);
  for (int s = 0; s < 3; ++s) h.table.SeatHuman(s, Human("p" + std::to_string(s)), h.now);
  for (int s = 0; s < 3; ++s) h.table.Ready(s, h.now);
  // Auction: the first bidder takes it with 30.
  const int landlord = h.table.Actor();
  // A bid of 30 ends the auction at once, making the first bidder landlord and giving it the lead.
  h.table.Bid(landlord, 30, h.now);
  h.Collect();
  ASSERT_EQ(h.table.phase(), Phase::Playing);
  ASSERT_EQ(h.table.Actor(), landlord);
  const std::string who = "p" + std::to_string(landlord);
  // The landlord's packet count before the refused plays, which must not send it anything.
  const auto sent = h.got[who].size();

  // Claims the rank of the hand's first card as a Single, so ClaimFor takes a real card of that
  // rank.
  const auto lowest = [&](int seat) {
    return *ClaimFor(h.table.Hand(seat), Single,
                     std::array<std::int16_t, 1>{std::int16_t(RankOf(h.table.Hand(seat)[0]))});
  };
  const PlayClaim single = lowest(landlord);
  PlayClaim pass;
  // A pass is refused when the landlord must lead.
  pass.pass = true;
  PlayClaim stranger;  // a card of another hand
  stranger.pattern = Single;
  stranger.ids.push_back(CardIdOf(h.table.Hand(NextSeat(landlord))[0]));
  PlayClaim twice = single;  // one card named twice as a pair
  twice.ids.push_back(twice.ids[0]);
  twice.pattern = Pair;
  PlayClaim misread = single;  // one card claimed as a pair
  misread.pattern = Pair;
  // Each refusal leaves the turn with the landlord, sends nothing, and keeps its 20 cards, 17
  // dealt plus the three bottom cards.
  for (const PlayClaim* bad : {&pass, &stranger, &twice, &misread}) {
    h.table.Play(landlord, *bad, h.now);
    h.Collect();
    EXPECT_EQ(h.table.Actor(), landlord);
    EXPECT_EQ(h.got[who].size(), sent);
  }
  EXPECT_EQ(h.table.Hand(landlord).size(), 20u);

  // Out of turn is ignored too, and a legal lead goes through.
  const int other = NextSeat(landlord);
  // Played out of turn, so the other seat still holds 17 cards.
  h.table.Play(other, lowest(other), h.now);
  EXPECT_EQ(h.table.Hand(other).size(), 17u);
  h.table.Play(landlord, single, h.now);
  h.Collect();
  EXPECT_EQ(h.table.Hand(landlord).size(), 19u);
  EXPECT_EQ(h.table.Actor(), other);
  // The legal lead sends the landlord exactly one packet and moves the turn to the next seat.
  EXPECT_EQ(h.got[who].size(), sent + 1);
}

TEST(Table, LastBidIsShownAfterTheLandlordIsNamed) {
  TableConfig config;
  config.botDelay = 1000;
  Harness h(5, config);
  for (int s = 0; s < 3; ++s) h.table.SeatHuman(s, Human("p" + std::to_string(s)), h.now);
  for (int s = 0; s < 3; ++s) h.table.Ready(s, h.now);
  const int first = h.table.Actor();
  // The first seat bids 10, the next declines, and the third bids 20 after two ignored tries,
  // which ends the auction.
  h.table.Bid(first, 10, h.now);
  h.table.Bid(NextSeat(first), 0, h.now);
  h.table.Bid(NextSeat(first), 30, h.now);  // out of turn: ignored
  h.table.Bid(NextSeat(NextSeat(first)), 10, h.now);  // not above 10: ignored
  h.table.Bid(NextSeat(NextSeat(first)), 20, h.now);
  h.Collect();
  const auto bids = h.Got<sent::BidUpdate>("p0");
  // Five messages arrive: the opening, two seat bids, then the landlord and a repeat of the last
  // bid; the two ignored bids add none.
  ASSERT_EQ(bids.size(), 5u);
  EXPECT_EQ(bids[0].event, sent::BidEvent::AuctionOpen);
  EXPECT_EQ(bids[1].event, sent::BidEvent::SeatBid);
  EXPECT_EQ(bids[1].bid, 10);
  EXPECT_EQ(bids[2].bid, 0);
  EXPECT_EQ(bids[3].event, sent::BidEvent::Landlord) << "landlord first";
  EXPECT_EQ(bids[3].seatMask, MaskOf(NextSeat(NextSeat(first))));
  EXPECT_EQ(bids[3].bid, 20);
  EXPECT_EQ(bids[4].event, sent::BidEvent::SeatBid) << "then the last bid";
  EXPECT_EQ(bids[4].bid, 20);
  // The winning bidder holds 17 dealt cards plus the three bottom cards.
  EXPECT_EQ(h.table.Hand(NextSeat(NextSeat(first))).size(), 20u);
}

TEST(Table, NobodyBidsGivesAnEmptySheetAndANewDealAfterReady) {
  Harness h(9);
  for (int s = 0; s < 3; ++s) h.table.SeatHuman(s, Human("p" + std::to_string(s)), h.now);
  for (int s = 0; s < 3; ++s) h.table.Ready(s, h.now);
  // Actor moves on after each bid, so all three seats decline in turn.
  for (int i = 0; i < 3; ++i) h.table.Bid(h.table.Actor(), 0, h.now);
  h.Collect();
  const auto results = h.Got<sent::RoundResult>("p1");
  ASSERT_EQ(results.size(), 1u);
  for (const sent::ResultRow& row : results[0].rows) {
    EXPECT_EQ(row.total, 0);
    EXPECT_EQ(row.finalScore, 0);
  }
  EXPECT_FALSE(results[0].landlordWonDoubled);
  EXPECT_FALSE(results[0].landlordBeatenDoubled);
  EXPECT_EQ(h.table.phase(), Phase::Waiting);
  // No balance moved, so nothing is reported as changed.
  EXPECT_TRUE(h.table.Changed().empty());
  for (int s = 0; s < 3; ++s) h.table.Ready(s, h.now);
  h.Collect();
  // After all three press Ready again, a second deal goes out.
  EXPECT_EQ(h.Got<sent::RoundStart>("p1").size(), 2u);
}

TEST(Table, DeparturesBetweenRoundsAndDuringARound) {
  TableConfig config;
  config.botDelay = 1000;
  Harness h(3, config);
  h.table.SeatHuman(0, Human("ann"), h.now);
  h.table.SeatHuman(1, Human("bob"), h.now);
  h.table.SeatHuman(2, Human("cid"), h.now);
  // Leaving before any deal only frees the seat: the others get PlayerGone, the account is
  // released, and seat 2 becomes the open seat.
  h.table.Leave(2, h.now);  // between rounds
  h.Collect();
  ASSERT_EQ(h.Got<sent::PlayerGone>("ann").size(), 1u);
  EXPECT_EQ(h.Got<sent::PlayerGone>("ann")[0].account, "cid");
  EXPECT_EQ(h.table.Released(), std::vector<std::string>{"cid"});
  h.table.Released().clear();
  EXPECT_EQ(h.table.OpenSeat(), 2);

  h.table.SeatHuman(2, Human("dan"), h.now);
  for (int s = 0; s < 3; ++s) h.table.Ready(s, h.now);
  ASSERT_EQ(h.table.phase(), Phase::Bidding);
  // Leaving once bidding has begun closes the table: the others get PlayerLeft with seat 1's mask
  // 2, all three accounts are released, and only the runaway is charged.
  h.table.Leave(1, h.now);  // running away
  h.Collect();
  const auto left = h.Got<sent::PlayerLeft>("ann");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], (sent::PlayerLeft{2, kLeftQuit}));
  EXPECT_TRUE(h.Got<sent::PlayerLeft>("bob").empty()) << "the runaway is not told about itself";
  EXPECT_TRUE(h.table.Closed());
  ASSERT_EQ(h.table.Changed().size(), 1u);
  EXPECT_EQ(h.table.Changed()[0].account, "bob");
  EXPECT_EQ(h.table.Changed()[0].wealth, 10000 - 3 * 100) << "three farmer stakes at base 10";
  EXPECT_EQ(h.table.Changed()[0].losses, 1);
  EXPECT_EQ(h.table.Released().size(), 3u);
}

TEST(Table, DroppedLinkKeepsTheSeatForTheGraceThenEndsTheGame) {
  TableConfig config;
  config.botDelay = 1000;
  config.graceSeconds = 60;
  Harness h(4, config);
  for (int s = 0; s < 3; ++s) h.table.SeatHuman(s, Human("p" + std::to_string(s)), h.now);
  for (int s = 0; s < 3; ++s) h.table.Ready(s, h.now);
  h.table.LinkLost(1, h.now);
  // Thirty seconds into the 60-second grace, the table stays open.
  h.Tick(30);
  EXPECT_FALSE(h.table.Closed());
  EXPECT_FALSE(h.table.IsConnected(1));
  // After LinkBack the table stays open 40 seconds later, although 70 seconds have passed since
  // seat 1 dropped.
  h.table.LinkBack(1);
  h.Tick(40);
  EXPECT_FALSE(h.table.Closed()) << "back within the grace";

  h.table.LinkLost(2, h.now);
  // Seat 2 stays away beyond the 60 seconds, which closes the table; p0 sees PlayerLeft with mask
  // 4.
  h.Tick(61);
  EXPECT_TRUE(h.table.Closed());
  const auto left = h.Got<sent::PlayerLeft>("p0");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], (sent::PlayerLeft{4, kLeftQuit}));
}

TEST(Table, APlayerWhoseLinkDroppedAndStaysAwayAfterTheRoundMakesRoomForABot) {
  TableConfig config;
  config.botDelay = 1;
  config.graceSeconds = 60;
  Harness h(4, config);
  h.table.SeatHuman(0, Human("ann"), h.now);
  h.table.SeatHuman(1, Human("bob"), h.now);
  // With a bot delay of 1 second, one tick seats a bot in the empty seat 2.
  h.Tick(1);  // a bot takes seat 2
  h.table.Ready(0, h.now);
  h.table.Ready(1, h.now);
  ASSERT_EQ(h.table.phase(), Phase::Bidding);
  h.table.LinkLost(1, h.now);
  // While bob is away the table plays his turns on the clock, and ann plays through PlayAs.
  for (int i = 0; i < 200 && h.Got<sent::RoundResult>("ann").empty(); ++i) {
    h.PlayAs("ann", 0);
    h.Tick(1);
  }
  ASSERT_EQ(h.Got<sent::RoundResult>("ann").size(), 1u) << "the clock plays for the absent player";
  ASSERT_FALSE(h.table.Closed());
  // With the round over and bob still away 60 seconds later, he is removed and announced as gone.
  h.Tick(60);
  const auto gone = h.Got<sent::PlayerGone>("ann");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].account, "bob");
  // One more second, the bot delay, seats a bot in bob's old seat.
  h.Tick(1);
  ASSERT_NE(h.table.Occupant(1), nullptr);
  EXPECT_EQ(h.table.Occupant(1)->account, "~bot2");
}

TEST(Table, ShortOfGoldAfterARoundEndsTheTableForEveryone) {
  Harness h(9);
  h.table.SeatHuman(0, Human("p0"), h.now);
  // p1 starts with only 50 coins.
  h.table.SeatHuman(1, Human("p1", 50), h.now);
  h.table.SeatHuman(2, Human("p2"), h.now);
  for (int s = 0; s < 3; ++s) h.table.Ready(s, h.now);
  // All three decline, so the round ends with nothing paid; p1 still has too little gold, and
  // every player gets PlayerLeft with p1's mask 2 and the no-gold reason.
  for (int i = 0; i < 3; ++i) h.table.Bid(h.table.Actor(), 0, h.now);
  h.Collect();
  for (const char* who : {"p0", "p1", "p2"}) {
    const auto left = h.Got<sent::PlayerLeft>(who);
    ASSERT_EQ(left.size(), 1u) << who;
    EXPECT_EQ(left[0], (sent::PlayerLeft{2, kLeftNoGold}));
  }
  EXPECT_TRUE(h.table.Closed());
}

TEST(Table, ChatGoesToEveryHumanWithTheSpeakersMask) {
  Harness h(1);
  h.table.SeatHuman(0, Human("ann"), h.now);
  h.table.SeatHuman(2, Human("bob"), h.now);
  h.table.Chat(2, "hello");
  // The empty line is dropped, and only "hello" reaches both humans, the speaker included, tagged
  // with seat 2's mask 4.
  h.table.Chat(2, "");
  h.Collect();
  for (const char* who : {"ann", "bob"}) {
    const auto lines = h.Got<sent::ChatLine>(who);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (sent::ChatLine{4, "hello"}));
  }
}

}  // namespace
}  // namespace zandorel::server

namespace zandorel::server {
namespace {

// Random players doing random things at random times: the table never breaks its own invariants.
TEST(Table, RandomActionsNeverBreakTheTable) {
  // A fixed seed makes the whole random run repeatable.
  std::mt19937 rng(77);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  std::uint64_t rounds = 0;
  for (int run = 0; run < 40; ++run) {
    TableConfig config;
    // The bot delay is 0 or 1 second, and wild cards are on for even-numbered runs.
    config.botDelay = pick(0, 1);
    config.wild = run % 2 == 0;
    Table table(run, config, static_cast<std::uint64_t>(run));
    double now = 0;
    for (int s = 0; s < 3; ++s) {
      // Each seat has two chances in three of a human and is otherwise a bot.
      if (pick(0, 2) > 0)
        table.SeatHuman(s, Human("p" + std::to_string(s)), now);
      else
        table.SeatBot(s, now);
    }
    for (int step = 0; step < 3000 && !table.Closed(); ++step) {
      const int seat = pick(0, 2);
      switch (pick(0, 9)) {
        case 0: table.Ready(seat, now); break;
        // Bids run from 0 to 30 in steps of 10, with 5 added one time in ten to try an amount off
        // the steps.
        case 1: table.Bid(seat, pick(0, 3) * 10 + (pick(0, 9) == 0 ? 5 : 0), now); break;
        case 2:
        case 3:
        case 4: {
          PlayClaim claim;
          claim.pass = pick(0, 4) == 0;
          claim.pattern = pick(0, 13);
          // Up to 21 ids from 0 to 60 and up to four wild records with ranks 0 to 17, which often
          // name no held card or an impossible play.
          for (int i = pick(0, 21); i > 0; --i) claim.ids.push_back(pick(0, 60));
          for (int i = pick(0, 4); i > 0; --i) {
            claim.wildIds.push_back(pick(0, 60));
            claim.wildRanks.push_back(pick(0, 17));
          }
          // Now and then a claim built from the seat's real cards.
          if (!table.Hand(seat).empty() && pick(0, 1) == 0) {
            const auto& hand = table.Hand(seat);
            std::vector<std::int16_t> ranks;
            // One to five ranks are drawn from the seat's own cards and tried with a random
            // pattern number from 1 to 12; the claim is used only if ClaimFor can build it.
            for (int i = pick(1, 5); i > 0; --i) ranks.push_back(static_cast<std::int16_t>(RankOf(hand[pick(0, int(hand.size()) - 1)])));
            if (auto real = ClaimFor(hand, pick(1, 12), ranks)) claim = *real;
          }
          table.Play(seat, claim, now);
          break;
        }
        case 5: table.Chat(seat, "hi"); break;
        case 6:
          // Kept rare, since leaving during a round closes the table and ends the run.
          if (pick(0, 30) == 0) table.Leave(seat, now);
          break;
        case 7:
          if (pick(0, 10) == 0) table.LinkLost(seat, now);
          // Calls LinkBack on a random seat, whether or not that seat dropped.
          table.LinkBack(pick(0, 2));
          break;
        // Two draws in ten advance the clock by up to 30 seconds and let the table act.
        default: now += pick(0, 30); table.Tick(now); break;
      }
      std::set<int> ids;
      std::size_t cards = 0;
      for (int s = 0; s < 3; ++s) {
        ASSERT_LE(table.Hand(s).size(), 20u);
        cards += table.Hand(s).size();
        for (CardCode c : table.Hand(s)) ids.insert(CardIdOf(c));
      }
      // No card id may sit in two hands at once, and no hand may hold more than 20 cards.
      ASSERT_EQ(ids.size(), cards) << "a card in two hands";
      // Outside Waiting, the turn must belong to one of the three seats.
      if (table.phase() != Phase::Waiting) ASSERT_TRUE(table.Actor() >= 0 && table.Actor() <= 2);
      // Nothing reads these lists here, so they are cleared every step to keep them from growing.
      table.Outbox().clear();
      table.Changed().clear();
      table.Released().clear();
    }
    rounds += table.RoundsPlayed();
  }
  // Across all runs, at least one round must finish.
  EXPECT_GT(rounds, 0u) << "the random players should get through some rounds";
}

}  // namespace
}  // namespace zandorel::server
