#include "rules/hints.h"

#include <algorithm>

#include "rules/rank_masks.h"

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

// The hint search on the masks of the counts, exact where HintSearchFits says so: a start's core is
// tested for the whole window at once, and only the starts whose core can be taken are played out
// (core, natural wings, wild wings) into the table's next row.
namespace {

using masks::Bit;
using masks::Lowest;
using masks::RankMasks;

struct HintSearch {
  int code = 0, cardCount = 0, group = 0, wingSize = 0, units = 0, lowestStart = 0, highestCore = 0;
};

bool HintSearchFits(const HintSearch& q, const RankMasks& m) {
  return q.group >= 1 && q.group <= 4 && q.wingSize >= 0 && q.wingSize <= 2 && q.lowestStart >= rank::Lowest &&
         q.highestCore <= rank::BigJoker && q.cardCount <= kMaxPlayCards && !m.negative;
}

// The starts s whose lone group (units = 1) can be taken: a natural card of s, and enough wild cards
// to complete the group (none for a hard bomb; at least one for a soft bomb); when the hand's wild
// cards are exactly one group, they stand as natural cards of the wild rank.
std::uint32_t LoneStarts(const HintSearch& q, const RankMasks& m, int wildRank) {
  const int g = q.group, w = m.wilds;
  std::uint32_t starts = q.code == HardBomb   ? m.AtLeast(g)
                         : q.code == SoftBomb ? m.AtLeast(std::max(1, g - w)) & ~m.Exactly(g)
                                              : m.AtLeast(std::max(1, g - w));
  if (g == w && wildRank >= 0 && wildRank < 32) {
    starts &= ~Bit(wildRank);
    if (q.code != SoftBomb) starts |= Bit(wildRank);
  }
  return starts;
}

// The starts s whose run of units > 1 groups the wild cards can complete: group × units less the
// natural cards the window holds, counted up to a group per rank.
std::uint32_t RunStarts(const HintSearch& q, const RankMasks& m, int first, int last) {
  std::uint32_t starts = 0;
  for (int s = first; s <= last; ++s) {
    const std::uint32_t window = masks::Window(s, q.units);
    int held = 0;
    for (int k = 1; k <= q.group; ++k) held += masks::Count(m.at[std::size_t(k)] & window);
    if (q.group * q.units - held <= m.wilds) starts |= Bit(s);
  }
  return starts;
}

// Plays out the start s into `row`; false when it fails.
bool PlayOut(const HintSearch& q, const RankCounts& c, const RankMasks& m, int wildRank, int s, Reading& row) {
  using namespace masks;
  row = Reading{};
  row.pattern = std::int16_t(q.code);
  RankWriter out{row.ranks.data()};
  const int g = q.group;
  int wilds = m.wilds;
  std::uint32_t used = 0;  // core ranks that took wild cards, then the wing ranks
  std::uint32_t spent = 0;  // core ranks whose natural cards are all taken (the wild cards' own rank too)
  for (int r = s; r < s + q.units; ++r) {
    int cr = c[std::size_t(r)];
    if (q.units == 1 && g == wilds && r == wildRank) {
      cr = wilds;
      wilds = 0;
      spent |= Bit(r);
    }
    if (q.units == 1 && cr == 0) return false;
    cr -= g;
    if (cr >= 0) {
      if (q.code == SoftBomb && cr == 0) return false;
    } else {
      if (q.code == HardBomb) return false;
      wilds += cr;
      if (wilds < 0) return false;
      used |= Bit(r);
    }
    out.Put(r, g);
  }
  if (q.wingSize != 1 && q.wingSize != 2) {
    row.count = std::int16_t(out.count);
    return true;
  }
  // What the core leaves of each rank: outside it the natural cards; in it those above a group.
  const std::uint32_t core = Window(s, q.units) & ~spent;
  const std::uint32_t outside = ~Window(s, q.units);
  auto left = [&](int k) { return ((m.AtLeast(k) & outside) | (m.AtLeast(g + k) & core)) & ~used; };
  const int a = q.cardCount;
  if (q.wingSize == 1) {
    for (std::uint32_t x = left(1); x != 0 && out.count < a; x &= x - 1) {
      used |= x & (0u - x);
      out.Put(Lowest(x));
    }
    if (out.count + wilds < a) return false;
    for (std::uint32_t x = kRanks & ~used; x != 0 && out.count < a; x &= x - 1) out.Put(Lowest(x));
  } else {
    for (std::uint32_t x = left(2) & kPlain; x != 0 && out.count < a; x &= x - 1) {
      used |= x & (0u - x);
      out.Put(Lowest(x), 2);
    }
    // A lone natural card and a wild card make a pair wing while wild cards last.
    for (std::uint32_t x = (left(1) & ~left(2)) & kPlain & ~used; x != 0 && out.count < a; x &= x - 1) {
      if (wilds == 0) return false;
      used |= x & (0u - x);
      --wilds;
      out.Put(Lowest(x), 2);
    }
    if (out.count + wilds < a) return false;
    for (std::uint32_t x = kPlain & ~used; x != 0 && out.count < a; x &= x - 1) out.Put(Lowest(x), 2);
  }
  row.count = std::int16_t(out.count);
  return true;
}

[[gnu::always_inline]] inline void HintPlays(const HintSearch& q, const RankCounts& c, const RankMasks& m, int wildRank,
                                             HintTable& table) {
  if (m.held < q.cardCount || q.units < 1 || table.count >= kHintSearchLimit) return;
  const int last = q.highestCore - q.units + 1;
  if (last < q.lowestStart) return;
  std::uint32_t starts = q.units == 1 ? LoneStarts(q, m, wildRank) : RunStarts(q, m, q.lowestStart, last);
  starts &= masks::Window(q.lowestStart, last - q.lowestStart + 1);
  if (starts == 0) return;
  const bool wings = q.wingSize == 1 || q.wingSize == 2;
  if (!wings && (q.units == 1 || (q.code != SoftBomb && q.code != HardBomb))) {
    // Without wings every start whose core can be taken is a proposal: its core, and nothing else.
    for (; starts != 0; starts &= starts - 1) {
      Reading& row = table.rows[std::size_t(table.count)];
      row = Reading{};
      row.pattern = std::int16_t(q.code);
      const int s = Lowest(starts);
      masks::RankWriter out{row.ranks.data()};
      for (int r = s; r < s + q.units; ++r) out.Put(r, q.group);
      row.count = std::int16_t(out.count);
      if (++table.count >= kHintSearchLimit) return;
    }
    return;
  }
  for (; starts != 0; starts &= starts - 1) {
    Reading& row = table.rows[std::size_t(table.count)];
    if (!PlayOut(q, c, m, wildRank, Lowest(starts), row)) continue;
    if (++table.count >= kHintSearchLimit) return;
  }
}

// RunShapeOf without branches on the pattern: a table of the shape of each code 0..12, with the
// highest core rank of a lone triple (with or without a wing) beside it.
struct ShapeTable {
  std::array<RunShape, 13> shape{};
  std::array<std::int8_t, 13> loneCount{};  // the card count whose highest core rank differs, or -1
  std::array<std::int8_t, 13> loneHighest{};
  constexpr ShapeTable() {
    for (int code = 0; code <= 12; ++code) {
      shape[std::size_t(code)] = RunShapeOf(code, 99);
      loneCount[std::size_t(code)] = -1;
      for (int n = 0; n <= kMaxPlayCards; ++n)
        if (RunShapeOf(code, n).highestCore != RunShapeOf(code, 99).highestCore) {
          loneCount[std::size_t(code)] = std::int8_t(n);
          loneHighest[std::size_t(code)] = std::int8_t(RunShapeOf(code, n).highestCore);
        }
    }
  }
};
constexpr ShapeTable kShapes;

RunShape ShapeOf(int code, int cardCount) {
  if (unsigned(code) > 12u) return {};
  RunShape shape = kShapes.shape[std::size_t(code)];
  if (cardCount == kShapes.loneCount[std::size_t(code)]) shape.highestCore = kShapes.loneHighest[std::size_t(code)];
  return shape;
}

// The literal search for the arguments HintSearchFits leaves out.
void LiteralHintPlays(int code, int cardCount, int group, int wingSize, int units, int lowestStart, int highestCore,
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

void Search(const HintSearch& q, const RankCounts& own, const RankMasks& m, int wildRank, HintTable& table) {
  if (HintSearchFits(q, m))
    HintPlays(q, own, m, wildRank, table);
  else
    LiteralHintPlays(q.code, q.cardCount, q.group, q.wingSize, q.units, q.lowestStart, q.highestCore, own, wildRank,
                     table);
}

}  // namespace

void FindHintPlays(int code, int cardCount, int group, int wingSize, int units, int lowestStart, int highestCore,
                   const RankCounts& own, int wildRank, HintTable& table) {
  Search({code, cardCount, group, wingSize, units, lowestStart, highestCore}, own, masks::MasksOf(own), wildRank,
         table);
}

void BuildHints(int lastPattern, std::span<const std::int16_t> lastRanks, const RankCounts& own, int wildRank,
                HintTable& table) {
  table.count = 0;
  const int m = int(lastRanks.size());
  const RunShape shape = ShapeOf(lastPattern, m);
  // The search starts one above the lowest rank the last play holds as a whole group. The ranks
  // 3..17 of the last play are counted in four-bit fields, and the lowest field equal to the group is
  // found in one step; a field that passed 15 (sixteen cards of one rank) shows in their sum, and
  // such a play is counted again rank by rank.
  int lowestStart = 0;
  std::uint64_t fields = 0;
  int inRange = 0;
  for (std::int16_t r : lastRanks)
    if (unsigned(r - rank::Lowest) < 15u) {
      fields += std::uint64_t(1) << (4 * (r - rank::Lowest));
      ++inRange;
    }
  constexpr std::uint64_t kOnes = 0x0111111111111111ull;  // one per field of ranks 3..17
  constexpr std::uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0Full;
  const std::uint64_t byteSums = (fields & kLowNibbles) + ((fields >> 4) & kLowNibbles);
  if (inRange < 16 || int((byteSums * 0x0101010101010101ull) >> 56) == inRange) {
    const std::uint64_t differ = fields ^ (kOnes * std::uint64_t(shape.group & 0x0F));
    // The lowest zero field of `differ` sets the top bit of its field here (fields above it may too).
    const std::uint64_t zero = (differ - kOnes) & ~differ & (kOnes << 3);
    if (zero != 0 && shape.group >= 0 && shape.group <= 15) lowestStart = rank::Lowest + std::countr_zero(zero) / 4 + 1;
  } else {
    std::array<std::int16_t, rank::BigJoker + 1> held{};
    for (std::int16_t r : lastRanks)
      if (r >= rank::Lowest && r <= rank::BigJoker) ++held[std::size_t(r)];
    for (int r = rank::Lowest; r <= rank::BigJoker; ++r)
      if (held[std::size_t(r)] == shape.group) {
        lowestStart = r + 1;
        break;
      }
  }
  // A last play without such a rank cannot be read; nothing below the lowest rank is searched.
  lowestStart = std::max(lowestStart, int(rank::Lowest));

  const masks::RankMasks masks = masks::MasksOf(own);
  // Every shape of a pattern 1..11 fits the fast search; only the size of the play and the counts
  // can send a search to the literal one.
  const bool fast = m <= kMaxPlayCards && !masks.negative;
  if (lastPattern >= Single && lastPattern <= HardBomb) {
    const HintSearch same{lastPattern,      m,           shape.group, shape.wingSize, m / shape.UnitSize(),
                          lowestStart, shape.highestCore};
    if (fast)
      HintPlays(same, own, masks, wildRank, table);
    else
      Search(same, own, masks, wildRank, table);
  }
  // The bomb searches run only when some rank can make four: four natural cards, or natural cards
  // and wild cards together, or the wild cards alone as their own rank.
  const bool bombs = masks.AtLeast(std::max(1, 4 - masks.wilds)) != 0 || masks.wilds == 4 || masks.negative;
  if (bombs && lastPattern < SoftBomb)
    Search({SoftBomb, 4, 4, 0, 1, rank::Lowest, rank::Two}, own, masks, wildRank, table);
  if (bombs && lastPattern <= SoftBomb)
    Search({HardBomb, 4, 4, 0, 1, rank::Lowest, rank::Two}, own, masks, wildRank, table);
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
