// A card as the client and the server handle it: four bytes, least significant first —
// suit bit, rank, wild flag, card identity — and the per-rank summary the pattern rules work on.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "wire/card.h"

namespace zandorel {

// One place in a seat's hand: the card and the picture element that shows it.
struct HandSlot {
  CardCode card = 0;
  std::int16_t imageIndex = -1;
};

inline constexpr int kMaxPlayCards = 20;  // a hand never holds more
inline constexpr int kMaxWildCards = 4;

// Ranks in order of strength; 3..10 are the number cards.
namespace rank {
inline constexpr int Lowest = 3;
inline constexpr int Jack = 11;
inline constexpr int Queen = 12;
inline constexpr int King = 13;
inline constexpr int Ace = 14;
inline constexpr int Two = 15;
inline constexpr int SmallJoker = 16;
inline constexpr int BigJoker = 17;
}  // namespace rank

// Byte accessors. A card is wild exactly when the low four bits of its wild-flag byte are 1; it keeps
// its own rank and suit, and its rank is never compared with the round's wild rank to decide that.
constexpr int SuitBitOf(CardCode c) { return c & 0xFF; }
constexpr int RankOf(CardCode c) { return (c >> 8) & 0xFF; }
constexpr int WildFlagOf(CardCode c) { return (c >> 16) & 0xFF; }
constexpr bool IsWild(CardCode c) { return (WildFlagOf(c) & 0x0F) == 1; }
constexpr int CardIdOf(CardCode c) { return (c >> 24) & 0xFF; }
constexpr bool IsJokerRank(int r) { return r == rank::SmallJoker || r == rank::BigJoker; }

constexpr CardCode MakeCardCode(int rank, int suitBit, bool wild = false, int cardId = 0) {
  return CardCode((suitBit & 0xFF) | ((rank & 0xFF) << 8) | ((wild ? 1 : 0) << 16) | ((cardId & 0x7F) << 24));
}

// The 54 cards of a deck in rank order, card ids 0..53; the four cards of `wildRank` (3..15) carry
// the wild flag, none for any other value.
inline constexpr int kDeckSize = 54;
std::array<CardCode, kDeckSize> NewDeck(int wildRank = 0);

// 0..3: how often the suit bit can be halved while it stays above 1 (0 and 1 give 0).
int SuitIndex(int suitBit);

// The picture face of a card: rank + 16 × SuitIndex for 3..15, 16 and 17 for the jokers.
inline constexpr int kFaceDown = 18;
int CardFace(CardCode c);

// Element 0 counts the wild cards, 3..17 the natural cards of each rank; 1 and 2 stay 0.
using RankCounts = std::array<std::int16_t, 18>;
RankCounts CountRanks(std::span<const CardCode> cards);

// "3".."10", "J", "Q", "K", "A", "2", "小王", "大王"; empty for anything else.
std::string RankName(int rank);

// Orders ranks from high to low (an exchange sort: equal ranks never move past each other).
void SortRanksDescending(std::span<std::int16_t> ranks);

}  // namespace zandorel
