// What a set of cards forms: every reading of it as a play pattern (with every meaning of its wild
// cards), and whether one play beats another. Pure functions; the client, the reference server and
// its bots share them.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "rules/card_code.h"

namespace zandorel {

// Pattern codes as they travel in the Play packet and in the server's play messages.
enum PlayPattern : int {
  Single = 1,
  Pair = 2,
  Straight = 3,            // 5..12 consecutive single ranks up to the ace
  PairRun = 4,             // 3+ consecutive pairs up to the ace
  Triples = 5,             // one triple (up to the 2) or consecutive triples (up to the ace)
  TriplesWithSingles = 6,  // as Triples, one single wing per triple
  TriplesWithPairs = 7,    // as Triples, one pair wing per triple
  FourWithTwoSingles = 8,
  FourWithTwoPairs = 9,
  SoftBomb = 10,  // four of a kind holding some but not all of the round's wild cards
  HardBomb = 11,  // four of a kind with no wild card, or with all of them
  Rocket = 12,    // both jokers
};

// Set of pattern codes: code k is bit k - 1.
using PatternSet = std::uint16_t;
constexpr PatternSet PatternBit(int code) { return PatternSet(1u << (code - 1)); }
constexpr bool IsBomb(int code) { return code >= SoftBomb; }

// One interpretation of a set of cards: the pattern and one rank per card in play order (a wild card's
// entry is the rank it stands for). Ranks past `count` are 0.
struct Reading {
  std::int16_t pattern = 0;
  std::int16_t count = 0;
  std::array<std::int16_t, kMaxPlayCards> ranks{};

  std::span<std::int16_t> Ranks() { return {ranks.data(), std::size_t(count)}; }
  // Appends the rank `times` times (nothing past 20 ranks).
  void Append(int rankValue, int times = 1) {
    for (int i = 0; i < times && count < kMaxPlayCards; ++i) ranks[std::size_t(count++)] = std::int16_t(rankValue);
  }
  std::span<const std::int16_t> Ranks() const { return {ranks.data(), std::size_t(count)}; }
};

// A fixed number of readings in the order found; `count` rows are in use.
template <int Rows>
struct PlayTable {
  static constexpr int kRows = Rows;
  std::array<Reading, Rows> rows{};
  std::int16_t count = 0;
};
using ReadingTable = PlayTable<10>;

// The round's wild state the rules read: the wild rank (rank byte of WildCard) and WildCount.
struct WildRules {
  int wildRank = 0;
  int wildCount = 0;
};

// Unit of a run-shaped pattern: cards per rank in the core, wing size, wings per core rank, and the
// highest rank the core may reach. The same table drives classification and the hint search.
struct RunShape {
  int group = 0;
  int wingSize = 0;
  int wingsPerGroup = 0;
  int highestCore = 0;
  constexpr int UnitSize() const { return group + wingsPerGroup * wingSize; }
};
// For the play to beat of `code` with `cardCount` cards: codes 1..11 (bombs share one row); a group of
// 0 for anything else.
constexpr RunShape RunShapeOf(int code, int cardCount) {
  switch (code) {
    case Single: return {1, 0, 0, rank::BigJoker};
    case Pair: return {2, 0, 0, rank::Two};
    case Straight: return {1, 0, 0, rank::Ace};
    case PairRun: return {2, 0, 0, rank::Ace};
    case Triples: return {3, 0, 0, cardCount == 3 ? rank::Two : rank::Ace};
    case TriplesWithSingles: return {3, 1, 1, cardCount == 4 ? rank::Two : rank::Ace};
    case TriplesWithPairs: return {3, 2, 1, cardCount == 5 ? rank::Two : rank::Ace};
    case FourWithTwoSingles: return {4, 1, 2, rank::Two};
    case FourWithTwoPairs: return {4, 2, 2, rank::Two};
    case SoftBomb:
    case HardBomb: return {4, 0, 0, rank::Two};
    default: return {};
  }
}

// Classifies 1..20 cards against the required pattern (the pattern to beat, 0 when leading). The
// natural cards come first and the wild cards after them. Fills `table` with up to ten readings
// (a direct reading first, then run readings by code 9 down to 3 and ascending start rank) and
// returns the patterns found; an empty set means the cards form no play. Ten readings found under
// required pattern 0 with a further code to try also give the empty set.
PatternSet ClassifyPlay(int requiredPattern, std::span<const CardCode> cards, const WildRules& wild,
                        ReadingTable& table);

// Appends every reading of the counts as a run of `units` groups (start ranks ascending, core ending
// at `highestCore` at most) with its wings; spare wild cards become wings of the lowest unused ranks.
// Returns false when nothing was stored, and also when the table filled up.
bool FindRunReadings(int code, int group, int wingSize, int units, int highestCore, const RankCounts& counts,
                     ReadingTable& table);

// Whether the new play beats the last one. Both rank lists are sorted from high to low in place
// (callers that keep an order of their own pass copies). Bombs beat non-bombs, a hard bomb beats a
// soft one, the rocket beats both; otherwise only the same pattern with the same number of cards
// and a strictly higher key rank beats.
bool BeatsLastPlay(std::span<std::int16_t> newRanks, int newCode, std::span<std::int16_t> lastRanks, int lastCode);
// The same on copies of two readings.
bool BeatsLastPlay(Reading newPlay, Reading lastPlay);

}  // namespace zandorel
