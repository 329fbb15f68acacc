#include "rules/classify.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "rules/rank_masks.h"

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
  // The table is empty when a direct reading is stored: it becomes row 0.
  Reading& r = table.rows[std::size_t(table.count++)];
  r = Empty(code);
  for (int x : ranks) r.ranks[std::size_t(r.count++)] = std::int16_t(x);
  return PatternBit(code);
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
constexpr bool RunCodeApplies(int code, int n) {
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

namespace {

// The run search as the behaviour describes it, start by start on a copy of the counts. It answers
// for the arguments that the fast search below does not take (see RunSearchFits).
bool LiteralRunReadings(int code, int group, int wingSize, int units, int highestCore, const RankCounts& counts,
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

// The shapes the fast search is exact for: a group of 1..4 larger than the wing of 0..2, at least one
// unit, a core that stays within 3..15, and counts that are not negative.
bool RunSearchFits(int group, int wingSize, int units, int highestCore, const masks::RankMasks& m) {
  return group >= 1 && group <= 4 && wingSize >= 0 && wingSize < group && units >= 1 && highestCore <= rank::Two &&
         !m.negative;
}

// The run search on the masks of the counts. A start s reads the cards when no rank holds more than a
// group, every rank holding more than a wing lies in the core s .. s + units − 1, no joker is short of
// a wing, and the wild cards cover the shortfall: group × units + wing × (ranks outside the core) −
// natural cards. The readings are the literal search's, rank for rank.
[[gnu::always_inline]] inline bool RunSearch(int code, int group, int wingSize, int units, int highestCore,
                                             const masks::RankMasks& m, ReadingTable& table) {
  using namespace masks;
  int first = rank::Lowest, last = highestCore - units + 1;
  if (last < first || m.AtLeast(group + 1) != 0) return false;
  if (wingSize >= 1 && (m.at[1] & ~m.AtLeast(wingSize) & kJokers) != 0) return false;
  // Even a core over natural ranks only leaves this many ranks outside it.
  if (group * units + wingSize * (Count(m.at[1]) - units) - m.naturals > m.wilds) return false;
  if (const std::uint32_t coreOnly = m.AtLeast(wingSize + 1)) {
    first = std::max(first, Highest(coreOnly) - units + 1);
    last = std::min(last, Lowest(coreOnly));
  }
  const std::uint32_t present = m.at[1];
  const int take = wingSize == 2 ? 2 : 1;
  bool found = false;
  for (int s = first; s <= last; ++s) {
    const std::uint32_t core = Window(s, units);
    const std::uint32_t wings = present & ~core;
    const int need = group * units + wingSize * Count(wings) - m.naturals;
    if (need > m.wilds) continue;
    if (table.count >= ReadingTable::kRows) return false;
    Reading& row = table.rows[std::size_t(table.count)];
    row = Reading{};
    row.pattern = std::int16_t(code);
    RankWriter out{row.ranks.data()};
    for (int r = s; r < s + units; ++r) out.Put(r, group);
    for (std::uint32_t x = wings; x != 0; x &= x - 1) out.Put(Lowest(x), wingSize);
    for (int used = need; used < m.wilds; used += take) {
      const std::uint32_t unused = kPlain & ~out.written;
      out.Put(unused ? Lowest(unused) : kHighestPlainRank + 1, take);
    }
    row.count = std::int16_t(out.count);
    if (++table.count >= ReadingTable::kRows) return false;
    found = true;
  }
  return found;
}

// The run codes the search tries for n cards in the order tried (9 down to 3, ending with code 0),
// each with its unit parameters.
struct RunTry {
  std::int8_t code = 0, group = 0, wingSize = 0, units = 0, highestCore = 0;
};
struct RunCodes {
  std::array<std::array<RunTry, 8>, kMaxPlayCards + 1> tries{};
  constexpr RunCodes() {
    for (int n = 0; n <= kMaxPlayCards; ++n) {
      int k = 0;
      for (int code = FourWithTwoPairs; code >= Straight; --code)
        if (RunCodeApplies(code, n)) {
          const RunShape shape = RunShapeOf(code, n);
          tries[std::size_t(n)][std::size_t(k++)] = {std::int8_t(code), std::int8_t(shape.group),
                                                     std::int8_t(shape.wingSize), std::int8_t(n / shape.UnitSize()),
                                                     std::int8_t(shape.highestCore)};
        }
    }
  }
};
constexpr RunCodes kRunCodes;

}  // namespace

bool FindRunReadings(int code, int group, int wingSize, int units, int highestCore, const RankCounts& counts,
                     ReadingTable& table) {
  const masks::RankMasks m = masks::MasksOf(counts);
  if (!RunSearchFits(group, wingSize, units, highestCore, m))
    return LiteralRunReadings(code, group, wingSize, units, highestCore, counts, table);
  return RunSearch(code, group, wingSize, units, highestCore, m, table);
}

PatternSet ClassifyPlay(int required, std::span<const CardCode> cards, const WildRules& wild, ReadingTable& table) {
  using namespace masks;
  table.count = 0;
  const int n = int(cards.size());
  if (n < 1 || n > kMaxPlayCards) return 0;
  RankMasks m;
  if (!MasksOfCards(cards, m)) m = MasksOf(CountRanksPlainly(cards));
  const int wilds = m.wilds;
  const int W = wild.wildRank;
  auto wants = [&](int code) { return required == 0 || required == code; };
  // The lowest rank in [from, to] holding exactly `count` natural cards, 0 when none.
  auto lowestHolding = [&](int count, int from, int to) {
    const std::uint32_t found = m.Exactly(count) & Window(from, to - from + 1);
    return found ? Lowest(found) : 0;
  };
  // A direct reading of a wing pattern made of the natural cards and the wild cards as a group; the
  // run search does not read the cards as that pattern again.
  int directWingCode = 0;
  PatternSet result = 0;

  switch (n) {
    case 1:
      if (wants(Single)) return StoreOne(table, Single, {RankOf(cards[0])});
      break;
    case 2: {
      const std::uint32_t jokers = m.at[1] & kJokers;
      if (jokers == kJokers && (m.at[2] & kJokers) == 0)
        return StoreOne(table, Rocket, {RankOf(cards[0]), RankOf(cards[1])});
      if (jokers == 0 && wants(Pair)) {
        if (RankOf(cards[0]) == RankOf(cards[1])) return StoreOne(table, Pair, {RankOf(cards[0]), RankOf(cards[0])});
        if (wilds > 0) {
          int r = IsWild(cards[0]) ? RankOf(cards[1]) : RankOf(cards[0]);
          return StoreOne(table, Pair, {r, r});
        }
      }
      break;
    }
    case 3:
      if (wilds == 3 && wants(Triples))
        return StoreOne(table, Triples, {RankOf(cards[0]), RankOf(cards[1]), RankOf(cards[2])});
      break;
    case 4:
      // The first rank f in 3..15 where the wild cards and the natural cards of f make four.
      if (wilds <= 4) {
        const std::uint32_t four = (wilds == 4 ? ~m.at[1] : m.Exactly(4 - wilds)) & kPlain;
        if (four != 0) {
          const int f = Lowest(four);
          if (wilds != 0 && wilds != wild.wildCount) return StoreOne(table, SoftBomb, {f, f, f, f});
          return StoreOne(table, HardBomb, {RankOf(cards[0]), RankOf(cards[1]), RankOf(cards[2]), RankOf(cards[3])});
        }
      }
      break;
    case 5:
      if (wilds == 3 && wants(TriplesWithPairs)) {
        if (int f = lowestHolding(2, rank::Lowest, rank::Two)) {
          result = StoreOne(table, directWingCode = TriplesWithPairs, {W, W, W, f, f});
        }
      }
      break;
    case 6:
      if (wilds == 4 && wants(FourWithTwoSingles)) {
        int f = lowestHolding(1, rank::Lowest, rank::BigJoker);
        if (int h = f ? lowestHolding(1, f + 1, rank::BigJoker) : 0) {
          result = StoreOne(table, directWingCode = FourWithTwoSingles, {W, W, W, W, f, h});
        }
      }
      break;
    case 8:
      if (wilds == 4 && wants(FourWithTwoPairs)) {
        int f = lowestHolding(2, rank::Lowest, rank::Two);
        if (int h = f ? lowestHolding(2, f + 1, rank::Two) : 0) {
          result = StoreOne(table, directWingCode = FourWithTwoPairs, {W, W, W, W, f, f, h, h});
        }
      }
      break;
    default:
      break;
  }

  // The run search: the codes that apply to n cards, with their unit parameters, from the table.
  // (Every shape of the table fits the fast search, and counts of cards are never negative.)
  auto search = [&](const RunTry& t) {
    return RunSearch(t.code, t.group, t.wingSize, t.units, t.highestCore, m, table);
  };
  const auto& tries = kRunCodes.tries[std::size_t(n)];
  if (required == 0) {
    for (const RunTry& t : tries) {
      if (t.code == 0) break;
      if (t.code == directWingCode) continue;
      if (table.count >= ReadingTable::kRows) return 0;
      if (search(t)) result |= PatternBit(t.code);
    }
  } else if (required >= Straight && required <= FourWithTwoPairs && required != directWingCode) {
    for (const RunTry& t : tries)
      if (t.code == 0 || t.code == required) {
        if (t.code == required && search(t)) result = PatternBit(required);
        break;
      }
  }
  return result;
}

bool BeatsLastPlay(std::span<std::int16_t> newRanks, int newCode, std::span<std::int16_t> lastRanks, int lastCode) {
  // Sorted as SortRanksDescending sorts them (plain values, so any sort leaves the same order).
  std::sort(newRanks.begin(), newRanks.end(), std::greater<>());
  std::sort(lastRanks.begin(), lastRanks.end(), std::greater<>());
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
