#include "server/play_check.h"

#include <algorithm>

namespace zandorel::server {

std::optional<AcceptedPlay> CheckPlay(const std::vector<CardCode>& hand, const PlayClaim& claim, const WildRules& wild,
                                      const Reading* last) {
  const std::size_t n = claim.ids.size();
  if (claim.pass || n == 0 || n > kMaxPlayCards) return std::nullopt;

  AcceptedPlay play;
  play.reading.pattern = static_cast<std::int16_t>(claim.pattern);
  play.reading.count = static_cast<std::int16_t>(n);
  std::vector<CardCode> cards;
  std::size_t wildsUsed = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const int id = claim.ids[t];
    const auto it = std::find_if(hand.begin(), hand.end(), [id](CardCode c) { return CardIdOf(c) == id; });
    if (it == hand.end()) return std::nullopt;
    for (std::size_t u = 0; u < t; ++u)
      if (claim.ids[u] == id) return std::nullopt;
    const CardCode card = *it;
    int standsFor = RankOf(card);
    if (IsWild(card)) {
      // The wild records come in the order the wild cards take their places in the reading.
      if (wildsUsed >= claim.wildIds.size() || claim.wildIds[wildsUsed] != id) return std::nullopt;
      standsFor = claim.wildRanks[wildsUsed++];
      if (standsFor < rank::Lowest || standsFor > rank::Two) return std::nullopt;
    }
    cards.push_back(card);
    play.reading.ranks[t] = static_cast<std::int16_t>(standsFor);
    play.cards.push_back({card, standsFor});
  }
  if (wildsUsed != claim.wildIds.size()) return std::nullopt;

  ReadingTable table;
  const PatternSet found = ClassifyPlay(last ? last->pattern : 0, NaturalsFirst(cards), wild, table);
  if ((found & PatternBit(claim.pattern)) == 0) return std::nullopt;
  std::array<std::int16_t, kMaxPlayCards> claimed = play.reading.ranks;
  std::sort(claimed.begin(), claimed.begin() + n);
  bool listed = false;
  for (int r = 0; r < table.count && !listed; ++r) {
    const Reading& row = table.rows[r];
    if (row.pattern != claim.pattern || row.count != static_cast<std::int16_t>(n)) continue;
    std::array<std::int16_t, kMaxPlayCards> ranks = row.ranks;
    std::sort(ranks.begin(), ranks.begin() + n);
    listed = std::equal(ranks.begin(), ranks.begin() + n, claimed.begin());
  }
  if (!listed) return std::nullopt;
  if (last && !BeatsLastPlay(play.reading, *last)) return std::nullopt;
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
