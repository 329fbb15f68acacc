// Cards as the server deals and rules on them, in the table's 32-bit card code.
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "rules/card_code.h"

namespace zandorel::server {

struct Deal {
  std::array<std::vector<CardCode>, 3> hands;  // 17 cards each, by seat index
  std::array<CardCode, 3> bottom{};
  int wildRank = 0;       // 0: a round without wild cards
  CardCode wildCard = 0;  // a card of the wild rank, shown to the players
  std::vector<CardCode> wildCards;
  int firstBidder = -1;   // the seat index asked first; -1: drawn at the deal
};

// Shuffles the 54 cards (ids 0..53) and deals them; with `withWild` a random rank 3..15 is wild
// and its four cards carry the wild flag wherever they go.
Deal DealCards(std::mt19937_64& rng, bool withWild);
// The same deal into `deal`, whose vectors keep their room from one round to the next.
void DealCards(std::mt19937_64& rng, bool withWild, Deal& deal);

// The round's wild cards and the one shown for them, from the cards of a deal and its wild rank.
void MarkWildCards(Deal& deal);

// Highest card first: rank, then suit bit.
void SortHighFirst(std::vector<CardCode>& cards);

}  // namespace zandorel::server
