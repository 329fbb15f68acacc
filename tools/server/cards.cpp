#include "server/cards.h"

#include <algorithm>

namespace zandorel::server {

Deal DealCards(std::mt19937_64& rng, bool withWild) {
  Deal deal;
  if (withWild) deal.wildRank = std::uniform_int_distribution<int>(3, 15)(rng);
  std::vector<CardCode> deck;
  int id = 0;
  for (int rank = 3; rank <= 15; ++rank)
    for (int suit : {1, 2, 4, 8}) deck.push_back(MakeCardCode(rank, suit, rank == deal.wildRank, id++));
  deck.push_back(MakeCardCode(rank::SmallJoker, 0, false, id++));
  deck.push_back(MakeCardCode(rank::BigJoker, 1, false, id++));
  for (CardCode c : deck)
    if (IsWild(c)) deal.wildCards.push_back(c);
  if (!deal.wildCards.empty()) deal.wildCard = deal.wildCards.front();
  std::shuffle(deck.begin(), deck.end(), rng);
  for (int i = 0; i < 51; ++i) deal.hands[i % 3].push_back(deck[i]);
  for (int i = 0; i < 3; ++i) deal.bottom[i] = deck[51 + i];
  return deal;
}

void MarkWildCards(Deal& deal) {
  deal.wildCards.clear();
  deal.wildCard = 0;
  std::vector<CardCode> all;
  for (const auto& hand : deal.hands) all.insert(all.end(), hand.begin(), hand.end());
  all.insert(all.end(), deal.bottom.begin(), deal.bottom.end());
  // In deck order (card id), as DealCards finds them.
  std::sort(all.begin(), all.end(), [](CardCode a, CardCode b) { return CardIdOf(a) < CardIdOf(b); });
  for (CardCode c : all)
    if (IsWild(c)) deal.wildCards.push_back(c);
  if (!deal.wildCards.empty()) deal.wildCard = deal.wildCards.front();
}

void SortHighFirst(std::vector<CardCode>& cards) {
  std::sort(cards.begin(), cards.end(), [](CardCode a, CardCode b) { return (a & 0xFFFF) > (b & 0xFFFF); });
}

}  // namespace zandorel::server
