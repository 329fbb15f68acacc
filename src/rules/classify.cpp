#include "rules/classify.h"

#include <initializer_list>

namespace zandorel {
namespace {

constexpr int kHighestPlainRank = rank::Two;  // wild cards never stand for a joker

// Appends a reading to the table; false when it is full.
bool Store(ReadingTable& table, const Reading& r) {
  if (table.count >= ReadingTable::kRows) return false;
  table.rows[std::size_t(table.count++)] = r;
  return true;
}

Reading Empty(int code) {
  Reading r;
  r.pattern = std::int16_t(code);
  return r;
}

PatternSet StoreOne(ReadingTable& table, int code, std::initializer_list<int> ranks) {
  Reading r = Empty(code);
  for (int x : ranks) r.Append(x);
  Store(table, r);
  return PatternBit(code);
}

// The lowest rank in [from, to] holding exactly `count` natural cards, 0 when none.
int LowestHolding(const RankCounts& c, int count, int from, int to) {
  for (int x = from; x <= to; ++x)
    if (c[std::size_t(x)] == count) return x;
  return 0;
}

// Takes `need` cards of rank x from the counts, wild cards making up a shortfall; false when too
// many natural cards are left over or the wild cards run out.
bool Take(RankCounts& c, int x, int need, int& wildUsed) {
  int left = c[std::size_t(x)] - need;
  if (left > 0) return false;
  c[std::size_t(x)] = 0;
  c[0] = std::int16_t(c[0] + left);
  wildUsed -= left;
  return c[0] >= 0;
}

// Whether the run search tries `code` for n cards.
bool RunCodeApplies(int code, int n) {
  switch (code) {
    case FourWithTwoPairs: return n == 8;
    case FourWithTwoSingles: return n == 6;
    case TriplesWithPairs: return n % 5 == 0;
    case TriplesWithSingles: return n % 4 == 0;
    case Triples: return n % 3 == 0;
    case PairRun: return n % 2 == 0 && n >= 6;
    case Straight: return n >= 5 && n <= 12;
    default: return false;
  }
}

}  // namespace

RunShape RunShapeOf(int code, int cardCount) {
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

bool FindRunReadings(int code, int group, int wingSize, int units, int highestCore, const RankCounts& counts,
                     ReadingTable& table) {
  bool found = false;
  for (int s = rank::Lowest; s <= highestCore - units + 1; ++s) {
    RankCounts c = counts;
    int wildUsed = 0;
    Reading b = Empty(code);
    bool ok = true;
    for (int r = s; ok && r < s + units; ++r) {
      ok = Take(c, r, group, wildUsed);
      b.Append(r, group);
    }
    for (int x = rank::Lowest; ok && x <= rank::BigJoker; ++x) {
      if (c[std::size_t(x)] < 1) continue;
      if (c[std::size_t(x)] < wingSize && IsJokerRank(x)) ok = false;
      else ok = Take(c, x, wingSize, wildUsed);
      b.Append(x, wingSize);
    }
    if (!ok) continue;
    // Spare wild cards become wings of the lowest ranks the reading does not use yet.
    while (wildUsed < counts[0]) {
      int r = rank::Lowest;
      for (; r <= kHighestPlainRank; ++r) {
        bool used = false;
        for (int i = 0; i < b.count && !used; ++i) used = b.ranks[std::size_t(i)] == r;
        if (!used) break;
      }
      int take = wingSize == 2 ? 2 : 1;
      b.Append(r, take);
      wildUsed += take;
    }
    if (!Store(table, b) || table.count >= ReadingTable::kRows) return false;
    found = true;
  }
  return found;
}

PatternSet ClassifyPlay(int required, std::span<const CardCode> cards, const WildRules& wild, ReadingTable& table) {
  table.count = 0;
  const int n = int(cards.size());
  if (n < 1 || n > kMaxPlayCards) return 0;
  const RankCounts c = CountRanks(cards);
  const int wilds = c[0];
  const int W = wild.wildRank;
  auto wants = [&](int code) { return required == 0 || required == code; };
  // A direct reading of a wing pattern made of the natural cards and the wild cards as a group; the
  // run search does not read the cards as that pattern again.
  int directWingCode = 0;
  PatternSet result = 0;

  switch (n) {
    case 1:
      if (wants(Single)) return StoreOne(table, Single, {RankOf(cards[0])});
      break;
    case 2:
      if (c[rank::SmallJoker] == 1 && c[rank::BigJoker] == 1)
        return StoreOne(table, Rocket, {RankOf(cards[0]), RankOf(cards[1])});
      if (c[rank::SmallJoker] + c[rank::BigJoker] == 0 && wants(Pair)) {
        if (RankOf(cards[0]) == RankOf(cards[1])) return StoreOne(table, Pair, {RankOf(cards[0]), RankOf(cards[0])});
        if (wilds > 0) {
          int r = IsWild(cards[0]) ? RankOf(cards[1]) : RankOf(cards[0]);
          return StoreOne(table, Pair, {r, r});
        }
      }
      break;
    case 3:
      if (wilds == 3 && wants(Triples))
        return StoreOne(table, Triples, {RankOf(cards[0]), RankOf(cards[1]), RankOf(cards[2])});
      break;
    case 4:
      for (int f = rank::Lowest; f <= rank::Two; ++f) {
        if (wilds + c[std::size_t(f)] != 4) continue;
        if (wilds != 0 && wilds != wild.wildCount) return StoreOne(table, SoftBomb, {f, f, f, f});
        return StoreOne(table, HardBomb, {RankOf(cards[0]), RankOf(cards[1]), RankOf(cards[2]), RankOf(cards[3])});
      }
      break;
    case 5:
      if (wilds == 3 && wants(TriplesWithPairs)) {
        if (int f = LowestHolding(c, 2, rank::Lowest, rank::Two)) {
          result = StoreOne(table, directWingCode = TriplesWithPairs, {W, W, W, f, f});
        }
      }
      break;
    case 6:
      if (wilds == 4 && wants(FourWithTwoSingles)) {
        int f = LowestHolding(c, 1, rank::Lowest, rank::BigJoker);
        if (int h = f ? LowestHolding(c, 1, f + 1, rank::BigJoker) : 0) {
          result = StoreOne(table, directWingCode = FourWithTwoSingles, {W, W, W, W, f, h});
        }
      }
      break;
    case 8:
      if (wilds == 4 && wants(FourWithTwoPairs)) {
        int f = LowestHolding(c, 2, rank::Lowest, rank::Two);
        if (int h = f ? LowestHolding(c, 2, f + 1, rank::Two) : 0) {
          result = StoreOne(table, directWingCode = FourWithTwoPairs, {W, W, W, W, f, f, h, h});
        }
      }
      break;
    default:
      break;
  }

  auto search = [&](int code) {
    RunShape shape = RunShapeOf(code, n);
    return FindRunReadings(code, shape.group, shape.wingSize, n / shape.UnitSize(), shape.highestCore, c, table);
  };
  if (required == 0) {
    for (int code = FourWithTwoPairs; code >= Straight; --code) {
      if (code == directWingCode || !RunCodeApplies(code, n)) continue;
      if (table.count >= ReadingTable::kRows) return 0;
      if (search(code)) result |= PatternBit(code);
    }
  } else if (required >= Straight && required <= FourWithTwoPairs &&
             required != directWingCode && RunCodeApplies(required, n)) {
    if (search(required)) result = PatternBit(required);
  }
  return result;
}

bool BeatsLastPlay(std::span<std::int16_t> newRanks, int newCode, std::span<std::int16_t> lastRanks, int lastCode) {
  SortRanksDescending(newRanks);
  SortRanksDescending(lastRanks);
  if (newCode != lastCode) return (IsBomb(newCode) || IsBomb(lastCode)) && newCode > lastCode;
  if (newRanks.size() != lastRanks.size()) return false;
  // The key rank: the one held three times (triples with wings), four times (fours with wings), or
  // the highest rank.
  auto key = [code = newCode](std::span<const std::int16_t> r) -> int {
    std::size_t span = code == TriplesWithSingles || code == TriplesWithPairs ? 2
                       : code == FourWithTwoSingles || code == FourWithTwoPairs ? 3
                                                                                 : 0;
    for (std::size_t i = 0; i + span < r.size(); ++i)
      if (r[i] == r[i + span]) return r[i];
    return 0;
  };
  if (newCode < Single || newCode > HardBomb) return false;
  return key(newRanks) > key(lastRanks);
}

bool BeatsLastPlay(Reading newPlay, Reading lastPlay) {
  return BeatsLastPlay(newPlay.Ranks(), newPlay.pattern, lastPlay.Ranks(), lastPlay.pattern);
}

}  // namespace zandorel
