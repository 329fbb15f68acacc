#include "server/play_check.h"

#include <algorithm>
#include <bit>

namespace zandorel::server {

namespace {

// The second half of the ruling: the claimed cards (natural cards first, then the wild cards, each
// in claim order) read as the claimed pattern with the claimed ranks, and beat the last play.
bool RuleOnReading(std::span<const CardCode> naturalsFirst, const Reading& reading, int pattern, const WildRules& wild,
                   const Reading* last) {
  const std::size_t n = naturalsFirst.size();
  static thread_local ReadingTable table;  // kept: a fresh one is 440 bytes of zeros
  const PatternSet found = ClassifyPlay(last ? last->pattern : 0, naturalsFirst, wild, table);
  if ((found & PatternBit(pattern)) == 0) return false;
  std::array<std::int16_t, kMaxPlayCards> claimed = reading.ranks;
  std::sort(claimed.begin(), claimed.begin() + n);
  bool listed = false;
  for (int r = 0; r < table.count && !listed; ++r) {
    const Reading& row = table.rows[r];
    if (row.pattern != pattern || row.count != static_cast<std::int16_t>(n)) continue;
    std::array<std::int16_t, kMaxPlayCards> ranks = row.ranks;
    std::sort(ranks.begin(), ranks.begin() + n);
    listed = std::equal(ranks.begin(), ranks.begin() + n, claimed.begin());
  }
  if (!listed) return false;
  if (last && !BeatsLastPlay(reading, *last)) return false;
  return true;
}

// CheckPlay's ruling on fixed arrays: fills `reading` (in the claimed order) and the index into the
// hand of each card played; false when the claim is refused. Allocates nothing.
bool Rule(std::span<const CardCode> hand, const ClaimView& claim, const WildRules& wild, const Reading* last,
          Reading& reading, std::array<std::uint8_t, kMaxPlayCards>& picked) {
  const std::size_t n = claim.ids.size();
  if (claim.pass || n == 0 || n > kMaxPlayCards) return false;

  reading = Reading{};
  reading.pattern = static_cast<std::int16_t>(claim.pattern);
  reading.count = static_cast<std::int16_t>(n);
  std::array<CardCode, kMaxPlayCards> naturalsFirst{};
  std::array<CardCode, kMaxPlayCards> wilds{};
  std::size_t naturalCount = 0, wildCount = 0;
  std::size_t wildsUsed = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const int id = claim.ids[t];
    std::size_t at = 0;
    while (at < hand.size() && CardIdOf(hand[at]) != id) ++at;
    if (at == hand.size()) return false;
    for (std::size_t u = 0; u < t; ++u)
      if (claim.ids[u] == id) return false;
    const CardCode card = hand[at];
    int standsFor = RankOf(card);
    if (IsWild(card)) {
      // The wild records come in the order the wild cards take their places in the reading.
      if (wildsUsed >= claim.wildIds.size() || claim.wildIds[wildsUsed] != id) return false;
      standsFor = claim.wildRanks[wildsUsed++];
      if (standsFor < rank::Lowest || standsFor > rank::Two) return false;
      wilds[wildCount++] = card;
    } else {
      naturalsFirst[naturalCount++] = card;
    }
    reading.ranks[t] = static_cast<std::int16_t>(standsFor);
    picked[t] = static_cast<std::uint8_t>(at);
  }
  if (wildsUsed != claim.wildIds.size()) return false;
  std::copy_n(wilds.begin(), wildCount, naturalsFirst.begin() + naturalCount);
  return RuleOnReading(std::span(naturalsFirst.data(), n), reading, claim.pattern, wild, last);
}

}  // namespace

HandIndex::HandIndex(std::span<const CardCode> cards) : hand(cards) {
  if (cards.size() > 64) return;
  // Without branches on the cards (the wild cards lie anywhere in a hand): a wild card marks its
  // place in `wilds` and in the spare last element of `naturals`. Card ids 0..127 are checked for
  // repeats in two words; a larger id makes the hand unusable.
  std::uint64_t low = 0, high = 0;
  bool odd = false;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const CardCode c = cards[i];
    const int id = CardIdOf(c);
    const std::uint64_t idBit = std::uint64_t(1) << (id & 63);
    const std::uint64_t lowBit = id < 64 ? idBit : 0, highBit = id < 64 ? 0 : idBit;
    odd |= ((low & lowBit) | (high & highBit)) != 0 || id >= 128;
    low |= lowBit;
    high |= highBit;
    const bool wild = IsWild(c);
    const int r = RankOf(c);
    odd |= !wild && r >= kRanks;
    const std::uint64_t place = std::uint64_t(1) << i;
    wilds |= wild ? place : 0;
    naturals[std::size_t(wild || r >= kRanks ? kRanks : r)] |= place;
  }
  usable = !odd;
}

bool FixedClaim::Fill(const HandIndex& hand, int claimPattern, std::span<const std::int16_t> ranks) {
  pattern = claimPattern;
  count = 0;
  wildCount = 0;
  std::uint64_t used = 0;
  for (std::int16_t r : ranks) {
    // The first unused natural card of the rank in hand order, else the first unused wild card.
    std::uint64_t free = r >= 0 && r < HandIndex::kRanks ? hand.naturals[std::size_t(r)] & ~used : 0;
    const bool wild = free == 0;
    if (wild) free = hand.wilds & ~used;
    if (free == 0) return false;
    const int pick = std::countr_zero(free);
    used |= std::uint64_t(1) << pick;
    const int id = CardIdOf(hand.hand[std::size_t(pick)]);
    picked[std::size_t(count)] = std::uint8_t(pick);
    ids[std::size_t(count++)] = id;
    if (wild) {
      wildIds[std::size_t(wildCount)] = id;
      wildRanks[std::size_t(wildCount++)] = r;
    }
  }
  return true;
}

ClaimView FixedClaim::View() const {
  return {false, pattern, std::span(ids.data(), std::size_t(count)),
          std::span(wildRanks.data(), std::size_t(wildCount)), std::span(wildIds.data(), std::size_t(wildCount))};
}

PlayClaim FixedClaim::ToClaim() const {
  PlayClaim claim;
  claim.pattern = pattern;
  claim.ids.assign(ids.begin(), ids.begin() + count);
  claim.wildRanks.assign(wildRanks.begin(), wildRanks.begin() + wildCount);
  claim.wildIds.assign(wildIds.begin(), wildIds.begin() + wildCount);
  return claim;
}

bool Accepts(const HandIndex& hand, const FixedClaim& claim, const WildRules& wild, const Reading* last,
             Reading* accepted) {
  // As Rule, with the cards known by place: in a usable hand the places Fill picked are the cards
  // the ids name, all different, and the wild records follow the wild cards in claim order.
  const int n = claim.count;
  if (n == 0 || n > kMaxPlayCards) return false;
  Reading reading;
  reading.pattern = static_cast<std::int16_t>(claim.pattern);
  reading.count = static_cast<std::int16_t>(n);
  std::array<CardCode, kMaxPlayCards + 1> naturalsFirst;
  std::array<CardCode, kMaxPlayCards + 1> wilds;
  std::size_t naturalCount = 0, wildCount = 0;
  for (int t = 0; t < n; ++t) {
    const CardCode card = hand.hand[claim.picked[std::size_t(t)]];
    int standsFor = RankOf(card);
    if (IsWild(card)) {
      standsFor = claim.wildRanks[wildCount];
      if (standsFor < rank::Lowest || standsFor > rank::Two) return false;
      wilds[wildCount++] = card;
    } else {
      naturalsFirst[naturalCount++] = card;
    }
    reading.ranks[std::size_t(t)] = static_cast<std::int16_t>(standsFor);
  }
  std::copy_n(wilds.begin(), wildCount, naturalsFirst.begin() + naturalCount);
  if (!RuleOnReading(std::span(naturalsFirst.data(), std::size_t(n)), reading, claim.pattern, wild, last)) return false;
  if (accepted) *accepted = reading;
  return true;
}

std::optional<AcceptedPlay> CheckPlay(const std::vector<CardCode>& hand, const PlayClaim& claim, const WildRules& wild,
                                      const Reading* last) {
  const ClaimView view{claim.pass, claim.pattern, claim.ids, claim.wildRanks, claim.wildIds};
  AcceptedPlay play;
  std::array<std::uint8_t, kMaxPlayCards> picked;
  if (!Rule(hand, view, wild, last, play.reading, picked)) return std::nullopt;
  play.cards.reserve(std::size_t(play.reading.count));
  for (int t = 0; t < play.reading.count; ++t) play.cards.push_back({hand[picked[t]], play.reading.ranks[t]});
  return play;
}

std::optional<PlayClaim> ClaimFor(const std::vector<CardCode>& hand, int pattern, std::span<const std::int16_t> ranks) {
  PlayClaim claim;
  claim.pattern = pattern;
  std::vector<bool> used(hand.size(), false);
  for (std::int16_t r : ranks) {
    std::size_t pick = hand.size();
    for (std::size_t i = 0; i < hand.size() && pick == hand.size(); ++i)
      if (!used[i] && !IsWild(hand[i]) && RankOf(hand[i]) == r) pick = i;
    for (std::size_t i = 0; i < hand.size() && pick == hand.size(); ++i)
      if (!used[i] && IsWild(hand[i])) pick = i;
    if (pick == hand.size()) return std::nullopt;
    used[pick] = true;
    claim.ids.push_back(CardIdOf(hand[pick]));
    if (IsWild(hand[pick])) {
      claim.wildIds.push_back(CardIdOf(hand[pick]));
      claim.wildRanks.push_back(r);
    }
  }
  return claim;
}

std::vector<CardCode> NaturalsFirst(const std::vector<CardCode>& cards) {
  std::vector<CardCode> out;
  out.reserve(cards.size());
  for (CardCode c : cards)
    if (!IsWild(c)) out.push_back(c);
  for (CardCode c : cards)
    if (IsWild(c)) out.push_back(c);
  return out;
}

void RemoveCards(std::vector<CardCode>& hand, const std::vector<PlayedCard>& cards) {
  for (const PlayedCard& played : cards) {
    const auto it = std::find(hand.begin(), hand.end(), played.card);
    if (it != hand.end()) hand.erase(it);
  }
}

}  // namespace zandorel::server
