#include "rules/hints.h"

#include <algorithm>

namespace zandorel {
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
    FindHintPlays(lastPattern, m, shape.group, shape.wingSize, m / shape.UnitSize(), lowestStart, shape.highestCore,
                  own, wildRank, table);
  if (lastPattern < SoftBomb) FindHintPlays(SoftBomb, 4, 4, 0, 1, rank::Lowest, rank::Two, own, wildRank, table);
  if (lastPattern <= SoftBomb) FindHintPlays(HardBomb, 4, 4, 0, 1, rank::Lowest, rank::Two, own, wildRank, table);
  if (lastPattern <= HardBomb && own[rank::SmallJoker] > 0 && own[rank::BigJoker] > 0) {
    Reading& rocket = table.rows[std::size_t(table.count++)];
    rocket = Reading{};
    rocket.pattern = Rocket;
    rocket.Append(rank::SmallJoker);
    rocket.Append(rank::BigJoker);
  }
}

std::uint32_t PickHintSlots(std::span<const std::int16_t> ranks, std::span<const HandSlot> hand) {
  std::uint32_t taken = 0;
  std::size_t wildTaken = 0;
  const std::size_t n = std::min(hand.size(), std::size_t(32));
  for (std::int16_t r : ranks) {
    std::size_t pick = n;
    for (std::size_t i = 0; i < n && pick == n; ++i)
      if (!(taken & (1u << i)) && RankOf(hand[i].card) == r) pick = i;
    if (pick < n) {
      if (IsWild(hand[pick].card)) ++wildTaken;
    } else {
      pick = wildTaken++;  // the wild cards lead the ordered hand
      if (pick >= n) continue;
    }
    taken |= 1u << pick;
  }
  return taken;
}

}  // namespace zandorel
