// A frozen copy of the rules engine's classification and hint search as they were before the
// engine was made fast (main at e1ac6cf): the reference that equality_test.cpp compares the engine
// with, input by input. Compiled only into test_rules. Do not change it: it is what "the same
// behaviour" means. Its outputs over the test's inputs are also pinned by a golden hash.
#include "reference_engine.h"

#include <algorithm>
#include <initializer_list>

namespace zandorel::reference {

RankCounts CountRanks(std::span<const CardCode> cards) {
  RankCounts counts{};
  for (CardCode c : cards) {
    int r = RankOf(c);
    if (IsWild(c))
      ++counts[0];
    else if (r < int(counts.size()))
      ++counts[std::size_t(r)];
  }
  return counts;
}

// ---- classify.cpp ----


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
    return reference::FindRunReadings(code, shape.group, shape.wingSize, n / shape.UnitSize(), shape.highestCore, c, table);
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


// ---- hints.cpp ----


namespace {

constexpr int kHighestPairWing = rank::Two;

// One start of the hint search: the counts it works on, the ranks it has marked used, the proposal.
struct Attempt {
  RankCounts c;
  std::array<bool, 18> used{};
  Reading proposal;

  int pos() const { return proposal.count; }
};

// The core of `units` groups from `start`; false when the start fails.
bool TakeCore(Attempt& a, int code, int group, int units, int start, int wildRank) {
  RankCounts& c = a.c;
  for (int r = start; r < start + units; ++r) {
    if (r < 0 || r >= int(c.size())) return false;
    std::int16_t& cr = c[std::size_t(r)];
    // The hand's wild cards are exactly one group: as a lone group they play as their own rank.
    if (group == c[0] && units == 1 && r == wildRank) {
      cr = c[0];
      c[0] = 0;
    }
    if (units == 1 && cr == 0) return false;  // a lone group needs a natural card
    cr = std::int16_t(cr - group);
    if (cr >= 0) {
      if (code == SoftBomb && cr == 0) return false;  // a soft bomb must need a wild card
    } else {
      if (code == HardBomb) return false;
      c[0] = std::int16_t(c[0] + cr);
      if (c[0] < 0) return false;
      a.used[std::size_t(r)] = true;
      cr = 0;
    }
    a.proposal.Append(r, group);
  }
  return true;
}

// Wild cards fill the wings still missing, `wingSize` each at the lowest unmarked ranks up to
// `highest`; false when too few wild cards are left.
bool FillWithWilds(Attempt& a, int cardCount, int wingSize, int highest) {
  if (a.pos() + a.c[0] < cardCount) return false;
  for (int x = rank::Lowest; x <= highest && a.pos() < cardCount; ++x) {
    if (a.used[std::size_t(x)]) continue;
    a.used[std::size_t(x)] = true;
    a.c[0] = std::int16_t(a.c[0] - wingSize);
    a.proposal.Append(x, wingSize);
  }
  return true;
}

bool TakeWings(Attempt& a, int cardCount, int wingSize) {
  RankCounts& c = a.c;
  if (wingSize == 1) {
    for (int x = rank::Lowest; x <= rank::BigJoker && a.pos() < cardCount; ++x) {
      if (a.used[std::size_t(x)] || c[std::size_t(x)] <= 0) continue;
      a.used[std::size_t(x)] = true;
      --c[std::size_t(x)];
      a.proposal.Append(x, 1);
    }
    return FillWithWilds(a, cardCount, 1, rank::BigJoker);
  }
  if (wingSize == 2) {
    for (int x = rank::Lowest; x <= kHighestPairWing && a.pos() < cardCount; ++x) {
      if (a.used[std::size_t(x)] || c[std::size_t(x)] <= 1) continue;
      a.used[std::size_t(x)] = true;
      c[std::size_t(x)] = std::int16_t(c[std::size_t(x)] - 2);
      a.proposal.Append(x, 2);
    }
    // A lone natural card and a wild card make a pair wing while wild cards last.
    for (int x = rank::Lowest; x <= kHighestPairWing && a.pos() < cardCount; ++x) {
      if (c[std::size_t(x)] != 1 || a.used[std::size_t(x)]) continue;
      a.used[std::size_t(x)] = true;
      if (c[0] == 0) break;
      c[std::size_t(x)] = 0;
      --c[0];
      a.proposal.Append(x, 2);
    }
    return FillWithWilds(a, cardCount, 2, kHighestPairWing);
  }
  return true;
}

}  // namespace

void FindHintPlays(int code, int cardCount, int group, int wingSize, int units, int lowestStart, int highestCore,
                   const RankCounts& own, int wildRank, HintTable& table) {
  int held = 0;
  for (std::int16_t n : own) held += n;
  if (held < cardCount || units < 1) return;
  for (int s = lowestStart; s <= highestCore - units + 1; ++s) {
    Attempt a{own, {}, {}};
    a.proposal.pattern = std::int16_t(code);
    if (!TakeCore(a, code, group, units, s, wildRank) || !TakeWings(a, cardCount, wingSize)) continue;
    if (table.count >= kHintSearchLimit) return;
    table.rows[std::size_t(table.count++)] = a.proposal;
  }
}

void BuildHints(int lastPattern, std::span<const std::int16_t> lastRanks, const RankCounts& own, int wildRank,
                HintTable& table) {
  table.count = 0;
  const int m = int(lastRanks.size());
  const RunShape shape = RunShapeOf(lastPattern, m);
  // The search starts one above the lowest rank the last play holds as a whole group.
  std::array<int, 256> held{};
  for (std::int16_t r : lastRanks) ++held[std::size_t(std::uint8_t(r))];
  int lowestStart = 0;
  for (int r = rank::Lowest; r <= rank::BigJoker; ++r)
    if (held[std::size_t(r)] == shape.group) {
      lowestStart = r + 1;
      break;
    }
  // A last play without such a rank cannot be read; nothing below the lowest rank is searched.
  lowestStart = std::max(lowestStart, int(rank::Lowest));

  if (lastPattern >= Single && lastPattern <= HardBomb)
    reference::FindHintPlays(lastPattern, m, shape.group, shape.wingSize, m / shape.UnitSize(), lowestStart, shape.highestCore,
                  own, wildRank, table);
  if (lastPattern < SoftBomb) reference::FindHintPlays(SoftBomb, 4, 4, 0, 1, rank::Lowest, rank::Two, own, wildRank, table);
  if (lastPattern <= SoftBomb) reference::FindHintPlays(HardBomb, 4, 4, 0, 1, rank::Lowest, rank::Two, own, wildRank, table);
  if (lastPattern <= HardBomb && own[rank::SmallJoker] > 0 && own[rank::BigJoker] > 0) {
    Reading& rocket = table.rows[std::size_t(table.count++)];
    rocket = Reading{};
    rocket.pattern = Rocket;
    rocket.Append(rank::SmallJoker);
    rocket.Append(rank::BigJoker);
  }
}


}  // namespace zandorel::reference
