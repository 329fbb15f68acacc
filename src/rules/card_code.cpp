/*
 * Builds the deck and turns cards into picture faces, rank counts, rank names and sorted ranks.
 */
#include "rules/card_code.h"

#include "rules/rank_masks.h"

namespace zandorel {

std::array<CardCode, kDeckSize> NewDeck(int wildRank) {
  std::array<CardCode, kDeckSize> deck{};
  int id = 0;
  // Ids run rank by rank, suits 1, 2, 4, 8 within each rank: rank 3 with suit 8 gets id 3, and
  // rank 4 with suit 1 gets id 4, filling ids 0..51.
  for (int r = rank::Lowest; r <= rank::Two; ++r)
    for (int suit = 1; suit <= 8; suit *= 2, ++id) deck[std::size_t(id)] = MakeCardCode(r, suit, r == wildRank, id);
  deck[52] = MakeCardCode(rank::SmallJoker, 0, false, 52);
  deck[53] = MakeCardCode(rank::BigJoker, 1, false, 53);
  return deck;
}

int SuitIndex(int suitBit) {
  int index = 0;
  // Suit bit 8 halves to 4, 2, then 1, giving index 3.
  for (int v = suitBit; v > 1; v /= 2) ++index;
  return index;
}

int CardFace(CardCode c) {
  int r = RankOf(c);
  if (IsJokerRank(r)) return r;
  // Rank 5 with suit bit 4 gives face 5 + 16 × 2 = 37.
  return r + 16 * SuitIndex(SuitBitOf(c));
}

RankCounts CountRanks(std::span<const CardCode> cards) { return masks::CountRanksOf(cards); }

std::string RankName(int r) {
  static const char* const kNames[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2", "小王", "大王"};
  // Keeps the table index within 0..14.
  if (r < rank::Lowest || r > rank::BigJoker) return {};
  return kNames[r - rank::Lowest];
}

void SortRanksDescending(std::span<std::int16_t> ranks) {
  for (std::size_t i = 0; i + 1 < ranks.size(); ++i)
    for (std::size_t j = i + 1; j < ranks.size(); ++j)
      if (ranks[i] < ranks[j]) std::swap(ranks[i], ranks[j]);
}

}  // namespace zandorel
