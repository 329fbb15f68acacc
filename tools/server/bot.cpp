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

std::optional<PlayClaim> Accepted(const BotView& v, int pattern, std::span<const std::int16_t> ranks) {
  auto claim = ClaimFor(v.hand, pattern, ranks);
  if (!claim || !CheckPlay(v.hand, *claim, v.wild, v.last)) return std::nullopt;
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

std::optional<PlayClaim> GoOut(const BotView& v) {
  if (v.hand.size() > kMaxPlayCards) return std::nullopt;
  const auto cards = NaturalsFirst(v.hand);
  ReadingTable table;
  if (ClassifyPlay(v.last ? v.last->pattern : 0, cards, v.wild, table) == 0) return std::nullopt;
  for (int r = 0; r < table.count; ++r)
    if (auto claim = Accepted(v, table.rows[r].pattern, table.rows[r].Ranks())) return claim;
  return std::nullopt;
}

PlayClaim Lead(const BotView& v) {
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
          if (auto claim = Accepted(v, TriplesWithSingles, std::span(ranks.data(), 4))) return *claim;
          break;
        }
    }
    const int pattern = n == 1 ? Single : n == 2 ? Pair : Triples;
    if (auto claim = Accepted(v, pattern, std::span(ranks.data(), std::size_t(n)))) return *claim;
  }
  // Only jokers, bombs or wild cards are left: a lone joker goes as a single; otherwise the rocket
  // or a bomb before anything is broken up.
  if (counts[rank::SmallJoker] + counts[rank::BigJoker] == 1) {
    const std::int16_t r = counts[rank::SmallJoker] ? rank::SmallJoker : rank::BigJoker;
    if (auto claim = Accepted(v, Single, std::span(&r, 1))) return *claim;
  }
  HintTable bombs;
  const std::array<std::int16_t, 1> nothing{3};
  BuildHints(Single, nothing, counts, v.wild.wildRank, bombs);
  for (int i = 0; i < bombs.count; ++i)
    if (IsBomb(bombs.rows[i].pattern))
      if (auto claim = Accepted(v, bombs.rows[i].pattern, bombs.rows[i].Ranks())) return *claim;
  return LowestSingle(v);
}

PlayClaim Follow(const BotView& v) {
  const bool partnerLeads = IsPartner(v, v.lastSeat);
  // A partner's play is left alone unless it lets this bot go out.
  if (partnerLeads) return Pass();
  const RankCounts counts = CountRanks(v.hand);
  const bool holdsRocket = counts[rank::SmallJoker] > 0 && counts[rank::BigJoker] > 0;
  const bool urgent = OpponentLow(v) <= kDanger;
  HintTable hints;
  BuildHints(v.last->pattern, v.last->Ranks(), counts, v.wild.wildRank, hints);
  for (int i = 0; i < hints.count; ++i) {
    const Reading& hint = hints.rows[i];
    const bool bomb = IsBomb(hint.pattern);
    // Bombs are kept for when an opponent is about to go out; the rocket is not split for a single.
    if (bomb && !urgent) continue;
    if (holdsRocket && !urgent && hint.pattern == Single && IsJokerRank(hint.ranks[0])) continue;
    if (auto claim = Accepted(v, hint.pattern, hint.Ranks())) return *claim;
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

PlayClaim BotPlay(const BotView& v) {
  if (v.hand.empty()) return Pass();
  if (auto out = GoOut(v)) return *out;
  return v.last ? Follow(v) : Lead(v);
}

}  // namespace zandorel::server
