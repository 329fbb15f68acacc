/*
 * Builds the 54-card deck in card-id order, flags the cards of the wild rank, shuffles it and
 * deals 17 cards to each seat plus a 3-card bottom. MarkWildCards rebuilds the wild list for a
 * deal put together by other means, scanning in the same id order so that its shown card matches
 * what DealCards would pick.
 */
#include "server/cards.h"

#include <algorithm>

namespace zandorel::server {

Deal DealCards(std::mt19937_64& rng, bool withWild) {
  Deal deal;
  DealCards(rng, withWild, deal);
  return deal;
}

void DealCards(std::mt19937_64& rng, bool withWild, Deal& deal) {
  // A reused Deal is reset first, so nothing from the previous round is carried over.
  deal.wildRank = 0;
  deal.wildCard = 0;
  deal.wildCards.clear();
  deal.firstBidder = -1;
  // The wild rank is drawn before the deck is built because each card gets its wild flag when its
  // code is made.
  if (withWild) deal.wildRank = std::uniform_int_distribution<int>(3, 15)(rng);
  std::array<CardCode, kDeckSize> deck{};
  int id = 0;
  for (int rank = 3; rank <= 15; ++rank)
    for (int suit : {1, 2, 4, 8}) {
      // Ids run rank by rank, four suits each: rank 5 with suit bit 4 gets id (5-3)*4 + 2 = 10.
      deck[std::size_t(id)] = MakeCardCode(rank, suit, rank == deal.wildRank, id);
      ++id;
    }
  // The jokers are never flagged wild, whatever rank was drawn.
  deck[52] = MakeCardCode(rank::SmallJoker, 0, false, 52);
  deck[53] = MakeCardCode(rank::BigJoker, 1, false, 53);
  // Collected before the shuffle, so the list is in id order and wildCard is the wild card with
  // the lowest id.
  for (CardCode c : deck)
    if (IsWild(c)) deal.wildCards.push_back(c);
  if (!deal.wildCards.empty()) deal.wildCard = deal.wildCards.front();
  std::shuffle(deck.begin(), deck.end(), rng);
  for (auto& hand : deal.hands) hand.clear();
  // Cards go round-robin, deck[i] to seat i % 3, so 51 cards give 17 to each seat; the last three
  // form the bottom.
  for (int i = 0; i < 51; ++i) deal.hands[std::size_t(i % 3)].push_back(deck[std::size_t(i)]);
  for (int i = 0; i < 3; ++i) deal.bottom[std::size_t(i)] = deck[std::size_t(51 + i)];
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
  // Descending on the low 16 bits of the code only; std::sort leaves equal keys in no set order.
  std::sort(cards.begin(), cards.end(), [](CardCode a, CardCode b) { return (a & 0xFFFF) > (b & 0xFFFF); });
}

}  // namespace zandorel::server
