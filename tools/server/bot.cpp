#include "server/bot.h"

#include "rules/hints.h"
#include "server/play_check.h"

namespace zandorel::server {
namespace {

constexpr int kDanger = 4;  // an opponent this close to going out is worth a bomb

bool IsPartner(const BotView& v, int other) {
  return other != v.seat && v.landlord >= 0 && v.seat != v.landlord && other != v.landlord;
}

// Fewest cards held by a seat on the other side.
int OpponentLow(const BotView& v) {
  int low = 99;
  for (int s = 0; s < 3; ++s)
    if (s != v.seat && !IsPartner(v, s)) low = std::min(low, v.cardsLeft[s]);
  return low;
}

// One decision: the hand's index, built when the first claim is tried (many moves try none: a pass
// to a partner), and, when the table asks for it, the ruling on the claim accepted.
class Turn {
 public:
  Turn(const std::vector<CardCode>& hand, bool keepRuling) : hand_(hand), keepRuling_(keepRuling) {}
  const HandIndex& Index() {
    if (!index_) index_.emplace(hand_);
    return *index_;
  }
  bool keepRuling() const { return keepRuling_; }
  // The ruling on the claim accepted last: every claim accepted is the decision at once.
  std::optional<AcceptedPlay> ruled;

 private:
  const std::vector<CardCode>& hand_;
  bool keepRuling_;
  std::optional<HandIndex> index_;
};

// The claim for the ranks when the server's ruling accepts it. The claims tried are built and ruled
// on in fixed arrays from the indexed hand; only the one accepted becomes a PlayClaim, or, when the
// turn keeps the ruling, an accepted play (its claim is then left empty).
std::optional<PlayClaim> Accepted(const BotView& v, Turn& turn, int pattern, std::span<const std::int16_t> ranks) {
  FixedClaim fixed;
  const HandIndex& index = turn.Index();
  if (!index.usable || ranks.size() > fixed.ids.size()) {
    auto claim = ClaimFor(v.hand, pattern, ranks);
    if (!claim) return std::nullopt;
    auto play = CheckPlay(v.hand, *claim, v.wild, v.last);
    if (!play) return std::nullopt;
    if (turn.keepRuling()) turn.ruled = std::move(play);
    return claim;
  }
  Reading reading;
  if (!fixed.Fill(index, pattern, ranks) || !Accepts(index, fixed, v.wild, v.last, &reading)) return std::nullopt;
  if (!turn.keepRuling()) return fixed.ToClaim();
  AcceptedPlay& play = turn.ruled.emplace();
  play.reading = reading;
  play.cards.reserve(std::size_t(fixed.count));
  for (int t = 0; t < fixed.count; ++t)
    play.cards.push_back({v.hand[fixed.picked[std::size_t(t)]], reading.ranks[std::size_t(t)]});
  PlayClaim claim;
  claim.pattern = pattern;
  return claim;
}

PlayClaim Pass() {
  PlayClaim pass;
  pass.pass = true;
  return pass;
}

PlayClaim LowestSingle(const BotView& v) {
  CardCode lowest = v.hand.front();
  for (CardCode c : v.hand)
    if ((c & 0xFFFF) < (lowest & 0xFFFF)) lowest = c;
  const std::int16_t r = static_cast<std::int16_t>(RankOf(lowest));
  return *ClaimFor(v.hand, Single, std::span(&r, 1));
}

std::optional<PlayClaim> GoOut(const BotView& v, Turn& index) {
  if (v.hand.size() > kMaxPlayCards) return std::nullopt;
  // Classification takes the natural cards first, then the wild cards; their order matters only to
  // the direct readings of up to eight cards, so a larger hand is classified as it lies.
  std::array<CardCode, kMaxPlayCards + 1> cards;
  std::span<const CardCode> ordered = v.hand;
  if (v.hand.size() <= 8) {
    // Written without branches: the wild cards lie anywhere in a hand, so a branch on them is a guess.
    std::size_t n = 0;
    for (CardCode c : v.hand) {
      cards[n] = c;
      n += !IsWild(c);
    }
    for (CardCode c : v.hand) {
      cards[n] = c;
      n += IsWild(c);
    }
    ordered = std::span(cards.data(), n);
  }
  // The tables are kept from one call to the next: a fresh one is a kilobyte of zeros each time.
  static thread_local ReadingTable table;
  if (ClassifyPlay(v.last ? v.last->pattern : 0, ordered, v.wild, table) == 0) return std::nullopt;
  for (int r = 0; r < table.count; ++r)
    if (auto claim = Accepted(v, index, table.rows[r].pattern, table.rows[r].Ranks())) return claim;
  return std::nullopt;
}

PlayClaim Lead(const BotView& v, Turn& index) {
  const RankCounts counts = CountRanks(v.hand);
  // The lowest natural rank that is not a joker and not part of a bomb: as a single, a pair, or a
  // triple with the lowest lone card as its wing.
  for (int r = rank::Lowest; r <= rank::Two; ++r) {
    const int n = counts[r];
    if (n < 1 || n > 3) continue;
    std::array<std::int16_t, 4> ranks{std::int16_t(r), std::int16_t(r), std::int16_t(r), 0};
    if (n == 3) {
      for (int w = rank::Lowest; w <= rank::BigJoker; ++w)
        if (w != r && counts[w] == 1) {
          ranks[3] = std::int16_t(w);
          if (auto claim = Accepted(v, index, TriplesWithSingles, std::span(ranks.data(), 4))) return std::move(*claim);
          break;
        }
    }
    const int pattern = n == 1 ? Single : n == 2 ? Pair : Triples;
    if (auto claim = Accepted(v, index, pattern, std::span(ranks.data(), std::size_t(n)))) return std::move(*claim);
  }
  // Only jokers, bombs or wild cards are left: a lone joker goes as a single; otherwise the rocket
  // or a bomb before anything is broken up.
  if (counts[rank::SmallJoker] + counts[rank::BigJoker] == 1) {
    const std::int16_t r = counts[rank::SmallJoker] ? rank::SmallJoker : rank::BigJoker;
    if (auto claim = Accepted(v, index, Single, std::span(&r, 1))) return std::move(*claim);
  }
  static thread_local HintTable bombs;
  const std::array<std::int16_t, 1> nothing{3};
  BuildHints(Single, nothing, counts, v.wild.wildRank, bombs);
  for (int i = 0; i < bombs.count; ++i)
    if (IsBomb(bombs.rows[i].pattern))
      if (auto claim = Accepted(v, index, bombs.rows[i].pattern, bombs.rows[i].Ranks())) return std::move(*claim);
  return LowestSingle(v);
}

PlayClaim Follow(const BotView& v, Turn& index) {
  const bool partnerLeads = IsPartner(v, v.lastSeat);
  // A partner's play is left alone unless it lets this bot go out.
  if (partnerLeads) return Pass();
  const RankCounts counts = CountRanks(v.hand);
  const bool holdsRocket = counts[rank::SmallJoker] > 0 && counts[rank::BigJoker] > 0;
  const bool urgent = OpponentLow(v) <= kDanger;
  static thread_local HintTable hints;
  BuildHints(v.last->pattern, v.last->Ranks(), counts, v.wild.wildRank, hints);
  for (int i = 0; i < hints.count; ++i) {
    const Reading& hint = hints.rows[i];
    const bool bomb = IsBomb(hint.pattern);
    // Bombs are kept for when an opponent is about to go out; the rocket is not split for a single.
    if (bomb && !urgent) continue;
    if (holdsRocket && !urgent && hint.pattern == Single && IsJokerRank(hint.ranks[0])) continue;
    if (auto claim = Accepted(v, index, hint.pattern, hint.Ranks())) return std::move(*claim);
  }
  return Pass();
}

}  // namespace

int BotBid(const BotView& v) {
  const RankCounts counts = CountRanks(v.hand);
  int strength = 2 * counts[0] + 2 * counts[rank::Two] + 2 * counts[rank::SmallJoker] + 3 * counts[rank::BigJoker] +
                 counts[rank::Ace];
  for (int r = rank::Lowest; r <= rank::Two; ++r)
    if (counts[r] == 4) strength += 4;
  const int want = strength >= 12 ? 30 : strength >= 9 ? 20 : strength >= 6 ? 10 : 0;
  return want > v.highestBid ? want : 0;
}

PlayClaim ClockPlay(const BotView& v) { return v.last || v.hand.empty() ? Pass() : LowestSingle(v); }

namespace {

PlayClaim Decide(const BotView& v, Turn& turn) {
  if (v.hand.empty()) return Pass();
  if (auto out = GoOut(v, turn)) return std::move(*out);
  return v.last ? Follow(v, turn) : Lead(v, turn);
}

}  // namespace

PlayClaim BotPlay(const BotView& v) {
  Turn turn(v.hand, false);
  return Decide(v, turn);
}

BotDecision DecideBotPlay(const BotView& v) {
  Turn turn(v.hand, true);
  BotDecision decision;
  decision.claim = Decide(v, turn);
  decision.ruled = std::move(turn.ruled);
  return decision;
}

}  // namespace zandorel::server
