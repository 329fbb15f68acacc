/*
 * Runs one three-seat table as a state machine through waiting, bidding and playing phases. Seat
 * events (SeatHuman, Ready, Bid, Play, Leave, LinkLost) and the clock (Tick) move it between
 * phases. Outgoing packets queue in outbox_ for human seats and go to the tap for every seat when
 * a tap is set, while changed profiles, ledger entries and released accounts collect in their own
 * lists for the caller to take. Tick must be called with the current time, and NextDue says when
 * it next has work. Bots and timed-out humans act on that same clock through ActFor.
 */
#include "server/table.h"

#include <algorithm>
#include <limits>

#include "server/bot.h"
#include "rules/multiplier.h"
#include "server/play_check.h"

namespace zandorel::server {
namespace {

// NextDue's answer when nothing is scheduled.
constexpr double kNever = std::numeric_limits<double>::max();

Profile BotProfile(int seat, std::int64_t wealth) {
  static const char* const kNames[] = {"机器人甲", "机器人乙", "机器人丙"};
  static const char* const kFaces[] = {"m3", "w5", "m8"};
  Profile p;
  // The account depends only on the seat index, so every bot seated at index 0 looks up the same
  // record in bots_.
  p.account = "~bot" + std::to_string(seat + 1);  // '~' is never in a player's account
  p.nickname = kNames[seat];
  p.face = kFaces[seat];
  // The sex follows the face's first letter.
  p.sex = p.face[0] == 'm' ? 1 : 0;
  p.region = "本地";
  p.tag = "电脑";
  p.wealth = wealth;
  p.bot = true;
  return p;
}

sent::RoundStart DealMessage(CardCode wildCard, const std::vector<CardCode>& hand, const std::vector<CardCode>& wilds) {
  sent::RoundStart m;
  m.wildCard = wildCard;
  // Hand and wild cards beyond the message's fixed slots are dropped.
  std::copy_n(hand.begin(), std::min(hand.size(), m.hand.size()), m.hand.begin());
  m.wildCount = static_cast<std::uint8_t>(std::min(wilds.size(), m.wildCards.size()));
  std::copy_n(wilds.begin(), m.wildCount, m.wildCards.begin());
  return m;
}

sent::BidUpdate BidMessage(int seat, int bid, sent::BidEvent event) {
  return {MaskOf(seat), static_cast<std::uint8_t>(bid), event, {}};
}

// A bot's round added to its record: the same floors and counts as a player's.
void AddToRecord(BotRecord& r, std::int64_t total, std::int64_t final) {
  const std::int64_t points = SaturatingAdd(r.points, final);
  // Points below zero become 1, as for players in Settle; wins and losses stop at the int32
  // maximum instead of wrapping.
  r.points = points < 0 ? 1 : points;
  if (total > 0 && r.wins < std::numeric_limits<std::int32_t>::max()) ++r.wins;
  if (total < 0 && r.losses < std::numeric_limits<std::int32_t>::max()) ++r.losses;
}

}  // namespace

const std::vector<std::string> kBotChatLines = {
    "你好！", "哈哈，有意思。", "这把看我的。", "好牌！", "别急，慢慢来。", "加油！", "我想想……", "快点吧，等得花都谢了。",
};

Table::Table(int id, const TableConfig& config, std::uint64_t seed)
    : id_(id), config_(config), rng_(seed), chatRng_(seed ^ 0x9E3779B97F4A7C15ull) {}

int Table::OpenSeat() const {
  // Seats open only while waiting on a table that is not closed; -1 means none.
  if (closed_ || phase_ != Phase::Waiting) return -1;
  for (int s = 0; s < 3; ++s)
    if (seats_[s].kind == Kind::Empty) return s;
  return -1;
}

bool Table::HasHumans() const {
  return std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.kind == Kind::Human; });
}

const Profile* Table::Occupant(int seat) const {
  return seat >= 0 && seat < 3 && seats_[seat].kind != Kind::Empty ? &seats_[seat].profile : nullptr;
}
bool Table::IsHuman(int seat) const { return seat >= 0 && seat < 3 && seats_[seat].kind == Kind::Human; }
bool Table::IsConnected(int seat) const { return IsHuman(seat) && seats_[seat].connected; }

void Table::Send(int seat, const Packet& p) {
  if (tap_) tap_(seat, p);
  // Every seat goes to the tap, bots included, but only humans get an outbox entry, addressed by
  // account.
  if (seats_[seat].kind == Kind::Human) outbox_.push_back({seats_[seat].profile.account, p});
}

void Table::Broadcast(const Packet& p) {
  for (int s = 0; s < 3; ++s) Send(s, p);
}

void Table::SendSeatInfo(int about) {
  const Seat& a = seats_[about];
  // Every seat, including `about` itself, gets its own copy carrying its own receiver mask.
  for (int s = 0; s < 3; ++s) Send(s, sent::Encode(SeatInfoOf(a.profile, MaskOf(s), MaskOf(about), a.ready)));
}

void Table::SeatHuman(int seat, const Profile& profile, double now) {
  // Calls that don't fit (an occupied seat, the wrong phase, a closed table) are ignored without a
  // reply.
  if (seat < 0 || seat > 2 || seats_[seat].kind != Kind::Empty || phase_ != Phase::Waiting || closed_) return;
  seats_[seat] = Seat{};
  seats_[seat].kind = Kind::Human;
  seats_[seat].profile = profile;
  // The newcomer learns its own seat first, then the others; the others learn of the newcomer.
  Send(seat, sent::Encode(SeatInfoOf(profile, MaskOf(seat), MaskOf(seat), false)));
  for (int s = 0; s < 3; ++s) {
    if (s == seat || seats_[s].kind == Kind::Empty) continue;
    Send(seat, sent::Encode(SeatInfoOf(seats_[s].profile, MaskOf(seat), MaskOf(s), seats_[s].ready)));
    Send(s, sent::Encode(SeatInfoOf(profile, MaskOf(s), MaskOf(seat), false)));
  }
  // While a seat stays open, bots are due after botDelay; each newly seated human restarts that
  // wait.
  if (OpenSeat() >= 0) fillAt_ = now + config_.botDelay;
}

void Table::SeatBot(int seat, double now) {
  if (seat < 0 || seat > 2 || seats_[seat].kind != Kind::Empty || phase_ != Phase::Waiting || closed_) return;
  seats_[seat] = Seat{};
  seats_[seat].kind = Kind::Bot;
  Profile& p = seats_[seat].profile;
  // A bot's wealth comes from the configuration; its points and counts come from the shared record
  // when one is attached.
  p = BotProfile(seat, config_.botWealth);
  if (bots_) {
    BotRecord& r = (*bots_)[p.account];
    if (r.seatings < std::numeric_limits<std::int32_t>::max()) ++r.seatings;
    p.points = r.points;
    p.logins = r.seatings;
    p.wins = r.wins;
    p.losses = r.losses;
  }
  // Bots are ready on arrival, so Ready below only checks whether all three seats are ready and
  // may start the round.
  seats_[seat].ready = true;
  SendSeatInfo(seat);
  Ready(seat, now);
}

void Table::Ready(int seat, double now) {
  if (seat < 0 || seat > 2 || seats_[seat].kind == Kind::Empty || phase_ != Phase::Waiting || closed_) return;
  if (seats_[seat].kind == Kind::Human) {
    // A human's repeated ready is ignored, so PlayerReady goes out only once; a bot's readiness is
    // made known by its caller.
    if (seats_[seat].ready) return;
    seats_[seat].ready = true;
    Broadcast(sent::Encode(sent::PlayerReady{seats_[seat].profile.account, true}));
  }
  if (std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.kind != Kind::Empty && s.ready; }))
    StartRound(now);
}

void Table::StartRound(double now) {
  // With no fixed deals the shuffle uses rng_; fixed deals repeat in a cycle, so with 3 deals and
  // dealsMade_ at 4 the second deal is replayed.
  if (config_.deals.empty())
    DealCards(rng_, config_.wild, deal_);
  else
    deal_ = config_.deals[dealsMade_ % config_.deals.size()];
  ++dealsMade_;
  // The round's wild rules: the wild rank and how many wild cards were dealt.
  wild_ = {deal_.wildRank, static_cast<int>(deal_.wildCards.size())};
  for (int s = 0; s < 3; ++s) {
    seats_[s].hand = deal_.hands[s];
    seats_[s].plays = 0;
    Send(s, sent::Encode(DealMessage(deal_.wildCard, seats_[s].hand, deal_.wildCards)));
  }
  phase_ = Phase::Bidding;
  landlord_ = -1;
  multiplier_ = 1;
  lastSeat_ = -1;
  for (auto& cards : shown_) cards.clear();
  passes_ = 0;
  bidsMade_ = 0;
  highestBid_ = 0;
  highestBidder_ = -1;
  // A fixed deal may name the first bidder; an out-of-range value such as -1 draws the bidder from
  // rng_.
  firstBidder_ = deal_.firstBidder >= 0 && deal_.firstBidder <= 2 ? deal_.firstBidder
                                                                 : std::uniform_int_distribution<int>(0, 2)(rng_);
  actor_ = firstBidder_;
  Broadcast(sent::Encode(BidMessage(actor_, 0, sent::BidEvent::AuctionOpen)));
  ArmClock(now);
}

void Table::ArmClock(double now) {
  // Bots act after botDelay in either phase; humans get the phase's time limit plus clockSlack.
  if (seats_[actor_].kind == Kind::Bot) {
    actAt_ = now + config_.botDelay;
    return;
  }
  const int seconds = phase_ == Phase::Bidding ? config_.bidSeconds : config_.turnSeconds;
  actAt_ = now + seconds + config_.clockSlack;
}

void Table::Bid(int seat, int bid, double now) {
  if (phase_ != Phase::Bidding || seat != actor_) return;
  // A pass (0) is always valid; a bid must be 10, 20 or 30 and above the highest so far, so after
  // a 20 only 30 or a pass is taken.
  const bool valid = bid == 0 || ((bid == 10 || bid == 20 || bid == 30) && bid > highestBid_);
  if (!valid) return;
  ++bidsMade_;
  if (bid > highestBid_) {
    highestBid_ = bid;
    highestBidder_ = seat;
  }
  // The auction ends on a 30 or after three bids, passes included, so each seat speaks at most
  // once.
  if (bid == 30 || bidsMade_ == 3) {
    EndAuction(now, seat, bid);
    return;
  }
  Broadcast(sent::Encode(BidMessage(seat, bid, sent::BidEvent::SeatBid)));
  actor_ = NextSeat(seat);
  ArmClock(now);
}

void Table::EndAuction(double now, int lastBidder, int lastBid) {
  // All three passed: there is no landlord, the hands are shown and the table returns to waiting.
  if (highestBid_ == 0) {
    RedealAfterNoBid();
    AfterRound(now);
    return;
  }
  landlord_ = highestBidder_;
  auto& hand = seats_[landlord_].hand;
  // The landlord takes the bottom cards at the end of its hand.
  hand.insert(hand.end(), deal_.bottom.begin(), deal_.bottom.end());
  // The landlord is named before the last bid is shown: a client asked to bid next would otherwise
  // open its bid buttons for an auction that is already over.
  sent::BidUpdate named = BidMessage(landlord_, highestBid_, sent::BidEvent::Landlord);
  named.bottomCards = deal_.bottom;
  Broadcast(sent::Encode(named));
  Broadcast(sent::Encode(BidMessage(lastBidder, lastBid, sent::BidEvent::SeatBid)));
  phase_ = Phase::Playing;
  actor_ = landlord_;
  lastSeat_ = -1;
  passes_ = 0;
  // An opening TurnUpdate names the landlord as both actor and next, with the trick marked over,
  // so the landlord leads.
  Broadcast(sent::Encode(TurnUpdateOf(MaskOf(landlord_), MaskOf(landlord_), true, 0, {})));
  ArmClock(now);
}

void Table::Play(int seat, const PlayClaim& claim, double now) {
  if (phase_ != Phase::Playing || seat != actor_) return;
  if (claim.pass) {
    // With no play on the table, a pass is refused without a reply.
    if (lastSeat_ < 0) return;  // the leader must play
    int next = NextSeat(seat);
    bool trickOver = false;
    // The second pass in a row closes the trick: the lead returns to the seat whose play stood,
    // and every shown play is cleared.
    if (++passes_ == 2) {
      trickOver = true;
      next = lastSeat_;
      lastSeat_ = -1;
      passes_ = 0;
      for (auto& cards : shown_) cards.clear();
    }
    shown_[seat].clear();
    // The passing seat's shown cards are cleared even when the trick goes on.
    Broadcast(sent::Encode(TurnUpdateOf(MaskOf(seat), MaskOf(next), trickOver, 0, {})));
    actor_ = next;
    ArmClock(now);
    return;
  }
  // The play to beat is last_ only while a play stands; a refused claim changes nothing and the
  // seat's clock keeps running.
  auto accepted = CheckPlay(seats_[seat].hand, claim, wild_, lastSeat_ >= 0 ? &last_ : nullptr);
  if (!accepted) return;
  Apply(seat, *accepted, now);
}

void Table::Apply(int seat, const AcceptedPlay& accepted, double now) {
  RemoveCards(seats_[seat].hand, accepted.cards);
  ++seats_[seat].plays;
  const int pattern = accepted.reading.pattern;
  // The rules library raises the multiplier according to the pattern played and the number of wild
  // cards.
  multiplier_ = RaiseMultiplier(std::int16_t(multiplier_), pattern, wild_.wildCount);
  last_ = accepted.reading;
  lastSeat_ = seat;
  shown_[seat].clear();
  for (const PlayedCard& played : accepted.cards) shown_[seat].push_back(played.card);
  passes_ = 0;
  const int next = NextSeat(seat);
  Broadcast(sent::Encode(TurnUpdateOf(MaskOf(seat), MaskOf(next), false, pattern, accepted.cards)));
  // An empty hand ends the round at once, with this seat as the winner.
  if (seats_[seat].hand.empty()) {
    Settle(seat);
    AfterRound(now);
    return;
  }
  actor_ = next;
  ArmClock(now);
}

void Table::Settle(int winner) {
  SettlementInput in;
  in.roomStake = config_.roomStake;
  in.baseScore = highestBid_;
  in.multiplier = multiplier_;
  in.landlord = landlord_;
  in.landlordWon = winner == landlord_;
  const int f1 = NextSeat(landlord_), f2 = NextSeat(f1);
  // Landlord spring means neither farmer played a card; farmer spring means the landlord played
  // exactly once, its opening lead.
  in.landlordSpring = in.landlordWon && seats_[f1].plays == 0 && seats_[f2].plays == 0;
  in.farmerSpring = !in.landlordWon && seats_[landlord_].plays == 1;
  for (int s = 0; s < 3; ++s) in.wealth[s] = seats_[s].profile.wealth;
  const SettlementOutcome out = server::Settle(in);
  // One ledger entry per round, with each seat's total, final, tax and new wealth added below.
  LedgerEntry entry{"round", id_, config_.roomStake, highestBid_, multiplier_, {}};

  sent::RoundResult sheet;
  sheet.roomStake = static_cast<std::int32_t>(config_.roomStake);
  sheet.landlordWonDoubled = in.landlordSpring;
  sheet.landlordBeatenDoubled = in.farmerSpring;
  for (int s = 0; s < 3; ++s) {
    Profile& p = seats_[s].profile;
    // Wealth floors at 0, and points drop to 1 when they would fall below 0.
    p.wealth = std::max<std::int64_t>(0, SaturatingAdd(p.wealth, out.final[s]));
    const std::int64_t points = SaturatingAdd(p.points, out.final[s]);
    p.points = points < 0 ? 1 : points;
    if (out.total[s] > 0) ++p.wins;
    if (out.total[s] < 0) ++p.losses;
    sheet.rows[s] = {MaskOf(s), out.total[s], out.final[s], static_cast<std::uint8_t>(LevelOf(p.points))};
    entry.seats.push_back({s, p.account, out.total[s], out.final[s], out.tax[s], p.wealth});
    // Humans' updated profiles are queued for storage; bots' results go to the shared record
    // instead.
    if (seats_[s].kind == Kind::Human) changed_.push_back(p);
    if (seats_[s].kind == Kind::Bot && bots_) AddToRecord((*bots_)[p.account], out.total[s], out.final[s]);
  }
  ledger_.push_back(std::move(entry));
  SendResults(sheet);
  ++rounds_;
}

void Table::SendResults(sent::RoundResult sheet) {
  // Each player's copy reveals the other two hands.
  for (int s = 0; s < 3; ++s) {
    // a and b are the other two seats in turn order, so seat 0 is shown hands 1 and 2 and seat 1
    // is shown hands 2 and 0.
    const int a = NextSeat(s), b = NextSeat(a);
    sheet.revealedMasks = {MaskOf(a), MaskOf(b)};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::vector<CardCode>& hand = seats_[k == 0 ? a : b].hand;
      std::array<CardCode, sent::kMaxShownCards>& shown = sheet.revealedCards[k];
      // Unused slots are zeroed because the same sheet is reused for each receiver.
      shown.fill(0);
      std::copy_n(hand.begin(), std::min(hand.size(), shown.size()), shown.begin());
    }
    Send(s, sent::Encode(sheet));
  }
}

void Table::RedealAfterNoBid() {
  // Nobody bid: the round closes with an empty sheet and the cards shown, and the next ready of all
  // three deals afresh. (A deal straight over the dealt hand would overrun the client's 20 slots.)
  sent::RoundResult sheet;
  sheet.roomStake = static_cast<std::int32_t>(config_.roomStake);
  // The rows carry zero totals, and the levels still come from the current points.
  for (int s = 0; s < 3; ++s)
    sheet.rows[s] = {MaskOf(s), 0, 0, static_cast<std::uint8_t>(LevelOf(seats_[s].profile.points))};
  SendResults(sheet);
}

void Table::AfterRound(double now) {
  phase_ = Phase::Waiting;
  actor_ = -1;
  for (Seat& s : seats_) {
    s.ready = false;
    // Each bot becomes ready again after botDelay, and a bot short of the stake has its wealth
    // reset to botWealth.
    s.readyAt = now + config_.botDelay;
    if (s.kind == Kind::Bot && s.profile.wealth < config_.roomStake) s.profile.wealth = config_.botWealth;
  }
  // A stop requested during the round closes the table here, between rounds.
  if (!stopNotice_.empty()) {
    CloseWithNotice(stopNotice_);
    return;
  }
  for (int s = 0; s < 3; ++s)
    if (seats_[s].kind == Kind::Human && seats_[s].profile.wealth < config_.roomStake) {
      // The first human short of the stake ends the table for everyone, with the no-gold reason.
      CloseTable(s, kLeftNoGold);
      return;
    }
}

void Table::Vacate(int seat, double now) {
  const std::string account = seats_[seat].profile.account;
  const bool human = seats_[seat].kind == Kind::Human;
  // The seat is reset before the broadcast, so the PlayerGone reaches the remaining humans and not
  // the leaver, though the tap still sees it.
  seats_[seat] = Seat{};
  Broadcast(sent::Encode(sent::PlayerGone{account}));
  // Only humans are released; the table closes when no human remains, and otherwise bots fill the
  // seat after botDelay.
  if (human) released_.push_back(account);
  if (!HasHumans())
    closed_ = true;
  else
    fillAt_ = now + config_.botDelay;
}

void Table::CloseTable(int quitter, std::uint8_t reason) {
  for (int s = 0; s < 3; ++s)
    if (s != quitter || reason == kLeftNoGold) Send(s, sent::Encode(sent::PlayerLeft{MaskOf(quitter), reason}));
  for (int s = 0; s < 3; ++s)
    if (seats_[s].kind == Kind::Human) released_.push_back(seats_[s].profile.account);
  phase_ = Phase::Waiting;
  actor_ = -1;
  // Once closed, Tick returns at once and seat events that check closed_ are ignored.
  closed_ = true;
}

void Table::CloseWithNotice(const std::string& notice) {
  for (int s = 0; s < 3; ++s)
    if (seats_[s].kind == Kind::Human) {
      Send(s, sent::Encode(sent::ForcedExit{notice}));
      // An account already released is not listed twice.
      if (std::find(released_.begin(), released_.end(), seats_[s].profile.account) == released_.end())
        released_.push_back(seats_[s].profile.account);
    }
  phase_ = Phase::Waiting;
  actor_ = -1;
  closed_ = true;
}

void Table::StopDealing(const std::string& notice) {
  if (closed_ || !stopNotice_.empty()) return;
  stopNotice_ = notice;
  // During a round the notice is kept until AfterRound acts on it.
  if (phase_ == Phase::Waiting) CloseWithNotice(notice);
}

void Table::VoidSettlement(const std::string& notice) {
  // The result, and whatever followed it in the same step (a player without gold sent away), was
  // not stored: none of it goes out.
  const auto result = std::find_if(outbox_.begin(), outbox_.end(),
                                   [](const Outgoing& o) { return o.packet.MessageType() == msg::RoundResult; });
  // Everything from the first RoundResult on is dropped while earlier packets still go out; with
  // no RoundResult queued, nothing is erased.
  outbox_.erase(result, outbox_.end());
  ledger_.clear();
  changed_.clear();
  CloseWithNotice(notice);
}

void Table::Escape(int seat, bool penalty) {
  if (penalty) {
    // Running away costs three farmers' stakes at the round's current figures.
    SettlementInput in;
    in.roomStake = config_.roomStake;
    // Before any bid, the base counts as 10.
    in.baseScore = std::max(10, highestBid_);
    in.multiplier = multiplier_;
    Profile& p = seats_[seat].profile;
    // The penalty is three farmer stakes capped by the player's wealth; springs are not counted,
    // so stake 100, base 20 and multiplier 2 cost 1200.
    const std::int64_t pay = std::min(SaturatingMul(3, FarmerStake(in)), std::max<std::int64_t>(0, p.wealth));
    p.wealth -= pay;
    const std::int64_t points = SaturatingAdd(p.points, -pay);
    p.points = points < 0 ? 1 : points;
    ++p.losses;
    ledger_.push_back({"escape", id_, config_.roomStake, in.baseScore, multiplier_, {{seat, p.account, -pay, -pay, 0, p.wealth}}});
  }
  // The profile is stored with or without a penalty, and then the whole table closes.
  changed_.push_back(seats_[seat].profile);
  CloseTable(seat, kLeftQuit);
}

void Table::Chat(int seat, const std::string& text, double now) {
  if (seat < 0 || seat > 2 || seats_[seat].kind != Kind::Human || text.empty() || closed_) return;
  Broadcast(sent::Encode(sent::ChatLine{MaskOf(seat), text}));
  // One answer in three, one at a time, from one of the bots at the table.
  if (!config_.botChat || botReplyAt_ >= 0) return;
  std::vector<int> bots;
  for (int s = 0; s < 3; ++s)
    if (seats_[s].kind == Kind::Bot) bots.push_back(s);
  // One reply may be pending at a time (checked above); here one draw in three picks a bot at
  // random to answer after botChatDelay.
  if (bots.empty() || std::uniform_int_distribution<int>(0, 2)(chatRng_) != 0) return;
  botReplySeat_ = bots[std::uniform_int_distribution<std::size_t>(0, bots.size() - 1)(chatRng_)];
  botReplyAt_ = now + config_.botChatDelay;
}

void Table::Leave(int seat, double now, const std::string& notice) {
  if (!IsHuman(seat) || closed_) return;
  // A leave with a notice sends the player away without penalty; a plain leave during a round
  // costs the escape penalty.
  if (!notice.empty()) Send(seat, sent::Encode(sent::ForcedExit{notice}));
  if (phase_ == Phase::Waiting) {
    Vacate(seat, now);
    return;
  }
  Escape(seat, notice.empty());
}

void Table::LinkLost(int seat, double now) {
  // Between rounds a lost link counts as a leave; during a round the seat keeps its place, and
  // Tick removes it once graceSeconds have passed since dropAt.
  if (!IsHuman(seat) || closed_ || !seats_[seat].connected) return;
  if (phase_ == Phase::Waiting) {
    Leave(seat, now);
    return;
  }
  seats_[seat].connected = false;
  seats_[seat].dropAt = now;
  ++seats_[seat].profile.disconnects;
  changed_.push_back(seats_[seat].profile);
}

void Table::LinkBack(int seat) {
  if (IsHuman(seat)) seats_[seat].connected = true;
}

void Table::ViewOf(int seat, BotView& v) const {
  v.seat = seat;
  v.hand.assign(seats_[seat].hand.begin(), seats_[seat].hand.end());  // the view's own copy, its room kept
  v.wild = wild_;
  v.landlord = landlord_;
  for (int s = 0; s < 3; ++s) v.cardsLeft[s] = static_cast<int>(seats_[s].hand.size());
  v.last = lastSeat_ >= 0 ? &last_ : nullptr;
  v.lastSeat = lastSeat_;
  v.highestBid = highestBid_;
}

void Table::ActFor(int seat, double now, bool asBot) {
  BotView& view = view_;
  ViewOf(seat, view);
  if (phase_ == Phase::Bidding) {
    // A human whose bidding time ran out passes; a bot bids what BotBid chooses.
    Bid(seat, asBot ? BotBid(view) : 0, now);
  } else {
    if (asBot) {
      // A play the bot chose is one the ruling accepted for this very hand and play to beat: the
      // table applies it as Play would, without ruling on it again.
      BotDecision decision = DecideBotPlay(view);
      if (decision.ruled)
        Apply(seat, *decision.ruled, now);
      else
        Play(seat, decision.claim, now);
    } else {
      // A human whose time ran out plays whatever ClockPlay picks for it.
      Play(seat, ClockPlay(view), now);
    }
    // If the seat is still to move, the play chosen above was not accepted, and ClockPlay's choice
    // is tried in its place.
    if (phase_ == Phase::Playing && actor_ == seat) Play(seat, ClockPlay(view), now);
  }
  // Whatever happened, this seat's clock does not fire again at once.
  if ((phase_ == Phase::Bidding || phase_ == Phase::Playing) && actor_ == seat && actAt_ <= now) ArmClock(now);
}

void Table::Tick(double now) {
  // Loops until a pass finds nothing due, capped at 10000 passes, so events whose times have
  // already passed all happen in one call, in order; for example, bots fill the last seat, become
  // ready and start the round.
  for (int guard = 0; guard < 10000 && !closed_; ++guard) {
    bool acted = false;
    // Empty seats are filled only once the wait runs out, and the phase check stops further
    // seating if the round starts partway through the loop.
    if (phase_ == Phase::Waiting && fillAt_ >= 0 && now >= fillAt_) {
      fillAt_ = -1;
      for (int s = 0; s < 3; ++s)
        if (seats_[s].kind == Kind::Empty && phase_ == Phase::Waiting) SeatBot(s, now);
      acted = true;
    }
    for (int s = 0; s < 3 && !closed_; ++s) {
      // A disconnected human past its grace is removed: vacated between rounds, or charged the
      // escape penalty during a round.
      if (seats_[s].kind != Kind::Human || seats_[s].connected || now < seats_[s].dropAt + config_.graceSeconds) continue;
      if (phase_ == Phase::Waiting)
        Vacate(s, now);
      else
        Escape(s, true);
      acted = true;
    }
    // Vacate or Escape may have closed the table.
    if (closed_) return;
    if (phase_ == Phase::Waiting)
      for (int s = 0; s < 3 && phase_ == Phase::Waiting; ++s)
        if (seats_[s].kind == Kind::Bot && !seats_[s].ready && now >= seats_[s].readyAt) {
          // The bot's ready is set and announced here, because Ready itself announces only humans.
          seats_[s].ready = true;
          Broadcast(sent::Encode(sent::PlayerReady{seats_[s].profile.account, true}));
          Ready(s, now);
          acted = true;
        }
    if ((phase_ == Phase::Bidding || phase_ == Phase::Playing) && now >= actAt_) {
      // A due bot decides for itself; a due human's turn is played for it by the clock.
      ActFor(actor_, now, seats_[actor_].kind == Kind::Bot);
      acted = true;
    }
    if (botReplyAt_ >= 0 && now >= botReplyAt_ && !closed_) {
      // The bot that was to answer may have left its seat meanwhile: then nobody answers.
      if (seats_[botReplySeat_].kind == Kind::Bot) {
        const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, kBotChatLines.size() - 1)(chatRng_);
        Broadcast(sent::Encode(sent::ChatLine{MaskOf(botReplySeat_), kBotChatLines[pick]}));
      }
      // The pending reply is cleared even when no bot was left to give it.
      botReplyAt_ = -1;
      botReplySeat_ = -1;
      acted = true;
    }
    if (!acted) return;
  }
}

double Table::NextDue() const {
  if (closed_) return kNever;
  double due = kNever;
  // The earliest of all pending times; kNever when nothing is pending.
  if (phase_ == Phase::Waiting && fillAt_ >= 0) due = std::min(due, fillAt_);
  if (phase_ == Phase::Bidding || phase_ == Phase::Playing) due = std::min(due, actAt_);
  if (botReplyAt_ >= 0) due = std::min(due, botReplyAt_);
  for (const Seat& s : seats_) {
    if (s.kind == Kind::Bot && !s.ready && phase_ == Phase::Waiting) due = std::min(due, s.readyAt);
    // A disconnected human is due at the end of its grace.
    if (s.kind == Kind::Human && !s.connected) due = std::min(due, s.dropAt + config_.graceSeconds);
  }
  return due;
}

}  // namespace zandorel::server
