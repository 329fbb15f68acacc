// The engine against the frozen reference (reference_engine.cpp, the engine as it was before it was
// made fast) on a million seeded random inputs: every classification (the pattern set, every reading
// in order, every rank of each) and every hint table (every proposal in order) must be the same.
// The reference's own outputs over the same inputs are pinned by golden hashes, so that neither the
// frozen copy nor the input generator can drift unnoticed.
//
// Under the sanitizers (a Debug build) a tenth of the inputs is checked; its hash is pinned as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "reference_engine.h"
#include "rules/classify.h"
#include "rules/hints.h"

namespace zandorel {
namespace {

#ifdef NDEBUG
constexpr int kInputs = 1'000'000;
#else
constexpr int kInputs = 100'000;
#endif
constexpr int kDirectInputs = kInputs / 5;  // FindRunReadings and FindHintPlays called directly

// Golden hashes of the reference's outputs: {inputs, classification, hints, direct run search, direct
// hint search}. Recorded from the engine at e1ac6cf (the reference), RelWithDebInfo.
struct Golden {
  int inputs;
  std::uint64_t classify, hints, runs, hintPlays;
};
constexpr Golden kGolden[] = {
    {100'000, 0x263C658C44C07895ull, 0xCAA9AFA344B98DD8ull, 0xB74B1398F4F5A653ull, 0xCB6F678081287760ull},
    {1'000'000, 0x2B6E50ED7585D534ull, 0x313DE19594F0C245ull, 0xBBB98A08AA572B0Dull, 0xC0C0B3021A181CECull},
};

// splitmix64: fully specified, so the inputs are the same with any standard library.
struct Rng {
  std::uint64_t s;
  std::uint64_t operator()() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Pick(int n) { return int((*this)() % std::uint64_t(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }
};

struct Hash {
  std::uint64_t h = 0xCBF29CE484222325ull;
  void Add(int v) {
    h ^= std::uint16_t(v);
    h *= 0x100000001B3ull;
  }
};

struct CardSet {
  std::vector<CardCode> cards;  // natural cards first, then the wild cards, each in drawn order
  WildRules wild;
};

CardSet NaturalsFirst(const std::vector<CardCode>& drawn, WildRules wild) {
  CardSet set{{}, wild};
  for (CardCode c : drawn)
    if (!IsWild(c)) set.cards.push_back(c);
  for (CardCode c : drawn)
    if (IsWild(c)) set.cards.push_back(c);
  return set;
}

// 1..20 cards. Most sets are drawn from the whole deck (half of them in a round with a wild rank);
// cards drawn so rarely form a play that three in ten are drawn from a window of a few neighbouring
// ranks (with the wild cards and the jokers), and one in ten are free sets that no deck deals: up to
// twenty cards of one rank, up to eight wild cards, a WildCount that does not match.
CardSet RandomCards(Rng& rng) {
  const int kind = rng.Pick(10);
  const int wildRank = rng.Chance(50) ? 3 + rng.Pick(13) : 0;
  WildRules wild{wildRank, wildRank ? (rng.Chance(80) ? 4 : 1 + rng.Pick(4)) : 0};
  std::vector<CardCode> deck;
  if (kind < 9) {
    int low = 3, high = 15;
    if (kind >= 6) {
      low = 3 + rng.Pick(13);
      high = low + rng.Pick(6);
    }
    int id = 0;
    for (int r = rank::Lowest; r <= rank::Two; ++r)
      for (int suit = 1; suit <= 8; suit *= 2, ++id)
        if (r == wildRank || (r >= low && r <= high)) deck.push_back(MakeCardCode(r, suit, r == wildRank, id));
    deck.push_back(MakeCardCode(rank::SmallJoker, 0, false, 52));
    deck.push_back(MakeCardCode(rank::BigJoker, 1, false, 53));
    const int k = 1 + rng.Pick(std::min(20, int(deck.size())));
    for (int i = 0; i < k; ++i) std::swap(deck[std::size_t(i)], deck[std::size_t(i + rng.Pick(int(deck.size()) - i))]);
    deck.resize(std::size_t(k));
    return NaturalsFirst(deck, wild);
  }
  wild.wildCount = rng.Pick(6);
  const int n = 1 + rng.Pick(20);
  const int low = 3 + rng.Pick(15), width = 1 + rng.Pick(8);
  const int wildShare = rng.Pick(60);
  for (int i = 0; i < n; ++i) {
    if (rng.Chance(wildShare)) {
      deck.push_back(MakeCardCode(wildRank ? wildRank : 3 + rng.Pick(13), 1 << rng.Pick(4), true, i));
    } else {
      const int r = std::min(low + rng.Pick(width), int(rank::BigJoker));
      deck.push_back(MakeCardCode(r, 1 << rng.Pick(4), false, i));
    }
  }
  return NaturalsFirst(deck, wild);
}

// `count` distinct ranks in 3..15 outside [coreLow, coreHigh], in random order.
std::vector<int> WingRanks(Rng& rng, int count, int coreLow, int coreHigh) {
  std::vector<int> free;
  for (int r = 3; r <= 15; ++r)
    if (r < coreLow || r > coreHigh) free.push_back(r);
  for (std::size_t i = 0; i < free.size(); ++i) std::swap(free[i], free[i + std::size_t(rng.Pick(int(free.size() - i)))]);
  free.resize(std::size_t(std::min(count, int(free.size()))));
  return free;
}

// A legal play of a random pattern 1..12 at a random rank, as its ranks in play order.
std::vector<std::int16_t> LegalPlay(Rng& rng, int& pattern) {
  pattern = 1 + rng.Pick(12);
  if (pattern == Rocket) return {16, 17};
  int units = 1;
  switch (pattern) {
    case Straight: units = 5 + rng.Pick(8); break;
    case PairRun: units = 3 + rng.Pick(8); break;
    case Triples: units = rng.Chance(50) ? 1 : 2 + rng.Pick(5); break;
    case TriplesWithSingles: units = rng.Chance(50) ? 1 : 2 + rng.Pick(4); break;
    case TriplesWithPairs: units = rng.Chance(50) ? 1 : 2 + rng.Pick(3); break;
    default: break;
  }
  const RunShape unit = RunShapeOf(pattern, 0);
  const RunShape shape = RunShapeOf(pattern, units * unit.UnitSize());
  const int top = pattern == Single ? 17 : shape.highestCore;
  const int start = 3 + rng.Pick(top - units - 1);
  std::vector<std::int16_t> ranks;
  for (int u = 0; u < units; ++u)
    for (int g = 0; g < shape.group; ++g) ranks.push_back(std::int16_t(start + u));
  for (int w : WingRanks(rng, units * shape.wingsPerGroup, start, start + units - 1))
    for (int g = 0; g < shape.wingSize; ++g) ranks.push_back(std::int16_t(w));
  return ranks;
}

// The play to beat: mostly a legal play of any pattern; three in ten a reading the reference finds
// for random cards; one in ten anything at all (a pattern 0..13 with 1..20 ranks, some outside 3..17).
std::vector<std::int16_t> PlayToBeat(Rng& rng, int& pattern) {
  const int kind = rng.Pick(10);
  if (kind >= 6 && kind < 9) {
    const CardSet set = RandomCards(rng);
    ReadingTable table;
    reference::ClassifyPlay(0, set.cards, set.wild, table);
    if (table.count > 0) {
      const Reading& r = table.rows[std::size_t(rng.Pick(table.count))];
      pattern = r.pattern;
      return {r.ranks.begin(), r.ranks.begin() + r.count};
    }
  }
  if (kind == 9) {
    pattern = rng.Pick(14);
    std::vector<std::int16_t> ranks(std::size_t(1 + rng.Pick(20)));
    const bool wide = rng.Chance(20);
    for (auto& r : ranks) r = std::int16_t(wide ? rng.Pick(20) : 3 + rng.Pick(15));
    return ranks;
  }
  return LegalPlay(rng, pattern);
}

template <int Rows>
void AddTable(Hash& h, const PlayTable<Rows>& t) {
  h.Add(t.count);
  for (int i = 0; i < t.count && i < Rows; ++i) {
    const Reading& r = t.rows[std::size_t(i)];
    h.Add(r.pattern);
    h.Add(r.count);
    for (std::int16_t x : r.ranks) h.Add(x);
  }
}

// Rows in use are compared whole: pattern, count and all twenty ranks (those past the count are 0).
template <int Rows>
bool SameTable(const PlayTable<Rows>& a, const PlayTable<Rows>& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count && i < Rows; ++i) {
    const Reading& x = a.rows[std::size_t(i)];
    const Reading& y = b.rows[std::size_t(i)];
    if (x.pattern != y.pattern || x.count != y.count || x.ranks != y.ranks) return false;
  }
  return true;
}

template <int Rows>
std::string Show(const PlayTable<Rows>& t) {
  std::ostringstream out;
  out << t.count << " rows:";
  for (int i = 0; i < t.count && i < Rows; ++i) {
    const Reading& r = t.rows[std::size_t(i)];
    out << " [" << r.pattern << ":";
    for (int k = 0; k < kMaxPlayCards; ++k) out << " " << r.ranks[std::size_t(k)];
    out << " /" << r.count << "]";
  }
  return out.str();
}

std::string ShowCards(std::span<const CardCode> cards) {
  std::ostringstream out;
  for (CardCode c : cards) out << (IsWild(c) ? " *" : " ") << RankOf(c);
  return out.str();
}

std::string ShowCounts(const RankCounts& c) {
  std::ostringstream out;
  for (std::int16_t x : c) out << " " << x;
  return out.str();
}

const Golden* GoldenFor(int inputs) {
  for (const Golden& g : kGolden)
    if (g.inputs == inputs) return &g;
  return nullptr;
}

// Prints the hash when no golden value is recorded yet (or when asked to), so that it can be pinned.
void CheckGolden(const char* what, std::uint64_t Golden::*field, std::uint64_t got) {
  const Golden* g = GoldenFor(kInputs);
  ASSERT_NE(g, nullptr) << "no golden hashes for " << kInputs << " inputs";
  if (g->*field == 0 || std::getenv("ZANDOREL_PRINT_GOLDEN"))
    std::printf("golden %s for %d inputs: 0x%016llXull\n", what, kInputs, static_cast<unsigned long long>(got));
  EXPECT_EQ(g->*field, got) << what << ": the reference's outputs over the inputs changed";
}

TEST(EngineEquality, ClassificationOfAMillionSetsIsTheReferencesReadingForReading) {
  Rng rng{20260117};
  Hash hash;
  int mismatches = 0;
  std::string first;
  ReadingTable mine, ref;
  for (int i = 0; i < kInputs; ++i) {
    const CardSet set = RandomCards(rng);
    const int required = rng.Chance(60) ? 0 : rng.Pick(13);
    const PatternSet want = reference::ClassifyPlay(required, set.cards, set.wild, ref);
    const PatternSet got = ClassifyPlay(required, set.cards, set.wild, mine);
    hash.Add(want);
    AddTable(hash, ref);
    if (got != want || !SameTable(mine, ref)) {
      if (mismatches++ == 0) {
        std::ostringstream out;
        out << "input " << i << ": required " << required << ", wild rank " << set.wild.wildRank << " count "
            << set.wild.wildCount << ", cards" << ShowCards(set.cards) << "\n  reference " << want << ", "
            << Show(ref) << "\n  engine    " << got << ", " << Show(mine);
        first = out.str();
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
  CheckGolden("classify", &Golden::classify, hash.h);
}

TEST(EngineEquality, HintsForAMillionHandsAreTheReferencesProposalForProposal) {
  Rng rng{20260217};
  Hash hash;
  int mismatches = 0;
  std::string first;
  HintTable mine, ref;
  for (int i = 0; i < kInputs; ++i) {
    const CardSet hand = RandomCards(rng);
    const RankCounts own = reference::CountRanks(hand.cards);
    const int wildRank = rng.Chance(90) ? hand.wild.wildRank : rng.Pick(18);
    int pattern = 0;
    const std::vector<std::int16_t> last = PlayToBeat(rng, pattern);
    reference::BuildHints(pattern, last, own, wildRank, ref);
    BuildHints(pattern, last, own, wildRank, mine);
    AddTable(hash, ref);
    if (!SameTable(mine, ref)) {
      if (mismatches++ == 0) {
        std::ostringstream out;
        out << "input " << i << ": last pattern " << pattern << " ranks";
        for (std::int16_t r : last) out << " " << r;
        out << ", wild rank " << wildRank << ", counts" << ShowCounts(own) << "\n  reference " << Show(ref)
            << "\n  engine    " << Show(mine);
        first = out.str();
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
  CheckGolden("hints", &Golden::hints, hash.h);
}

// Some rows already in the table, as a caller that appends sees it.
template <int Rows>
void Prefill(Rng& rng, PlayTable<Rows>& a, PlayTable<Rows>& b, int most) {
  a = {};
  a.count = std::int16_t(rng.Chance(70) ? 0 : rng.Pick(most + 1));
  for (int i = 0; i < a.count; ++i) {
    a.rows[std::size_t(i)].pattern = std::int16_t(1 + rng.Pick(12));
    a.rows[std::size_t(i)].Append(3 + rng.Pick(15), 1 + rng.Pick(4));
  }
  b = a;
}

TEST(EngineEquality, TheRunSearchCalledDirectlyIsTheReferences) {
  Rng rng{20260317};
  Hash hash;
  int mismatches = 0;
  std::string first;
  ReadingTable mine, ref;
  for (int i = 0; i < kDirectInputs; ++i) {
    const CardSet set = RandomCards(rng);
    const RankCounts counts = reference::CountRanks(set.cards);
    const int code = 3 + rng.Pick(7);
    const int n = rng.Chance(70) ? int(set.cards.size()) : 1 + rng.Pick(20);
    const RunShape shape = RunShapeOf(code, n);
    const int units = rng.Chance(80) ? n / shape.UnitSize() : rng.Pick(8);
    const int highest = rng.Chance(90) ? shape.highestCore : 3 + rng.Pick(13);
    Prefill(rng, mine, ref, ReadingTable::kRows);
    const bool want = reference::FindRunReadings(code, shape.group, shape.wingSize, units, highest, counts, ref);
    const bool got = FindRunReadings(code, shape.group, shape.wingSize, units, highest, counts, mine);
    hash.Add(want);
    AddTable(hash, ref);
    if (got != want || !SameTable(mine, ref)) {
      if (mismatches++ == 0) {
        std::ostringstream out;
        out << "input " << i << ": code " << code << " group " << shape.group << " wing " << shape.wingSize
            << " units " << units << " highest " << highest << ", counts" << ShowCounts(counts) << "\n  reference "
            << want << ", " << Show(ref) << "\n  engine    " << got << ", " << Show(mine);
        first = out.str();
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
  CheckGolden("runs", &Golden::runs, hash.h);
}

TEST(EngineEquality, TheHintSearchCalledDirectlyIsTheReferences) {
  Rng rng{20260417};
  Hash hash;
  int mismatches = 0;
  std::string first;
  HintTable mine, ref;
  for (int i = 0; i < kDirectInputs; ++i) {
    const CardSet hand = RandomCards(rng);
    const RankCounts own = reference::CountRanks(hand.cards);
    const int code = 1 + rng.Pick(11);
    const int cardCount = 1 + rng.Pick(20);
    const RunShape shape = RunShapeOf(code, cardCount);
    const int units = rng.Chance(80) ? cardCount / shape.UnitSize() : rng.Pick(8);
    const int lowest = rng.Chance(90) ? 3 + rng.Pick(15) : rng.Pick(18);
    const int highest = rng.Chance(90) ? shape.highestCore : 3 + rng.Pick(15);
    const int wildRank = rng.Chance(90) ? hand.wild.wildRank : rng.Pick(18);
    Prefill(rng, mine, ref, kHintSearchLimit + 1);
    reference::FindHintPlays(code, cardCount, shape.group, shape.wingSize, units, lowest, highest, own, wildRank, ref);
    FindHintPlays(code, cardCount, shape.group, shape.wingSize, units, lowest, highest, own, wildRank, mine);
    AddTable(hash, ref);
    if (!SameTable(mine, ref)) {
      if (mismatches++ == 0) {
        std::ostringstream out;
        out << "input " << i << ": code " << code << " cards " << cardCount << " units " << units << " from "
            << lowest << " to " << highest << ", wild rank " << wildRank << ", counts" << ShowCounts(own)
            << "\n  reference " << Show(ref) << "\n  engine    " << Show(mine);
        first = out.str();
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
  CheckGolden("hint plays", &Golden::hintPlays, hash.h);
}

}  // namespace
}  // namespace zandorel
