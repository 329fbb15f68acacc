// Speed of the card rules on seeded random inputs, built before timing.
//   BM_ClassifyPlay: one classification of k cards (k uniform in 1..20) drawn without replacement
//     from a shuffled deck; half of the sets from rounds with a random wild rank, half without.
//   BM_BuildHints: one hint build (the hand counted, then searched) for a hand of 1..20 cards
//     against a random legal play to beat, the patterns 1..12 in turn.
// Run: build/bin/bench_rules --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "rules/classify.h"
#include "rules/hints.h"
#include "rules/selection.h"

namespace zandorel {
namespace {

constexpr std::size_t kInputs = 4096;  // a power of two: the index wraps with a mask

struct Cards {
  std::vector<CardCode> cards;  // natural cards first, then the wild cards
  WildRules wild;
};

Cards RandomCards(std::mt19937& rng, bool withWildRank) {
  const int wildRank = withWildRank ? int(3 + rng() % 13) : 0;
  auto deck = NewDeck(wildRank);
  std::shuffle(deck.begin(), deck.end(), rng);
  const std::size_t k = 1 + rng() % 20;
  std::vector<HandSlot> slots;
  for (std::size_t i = 0; i < k; ++i) slots.push_back({deck[i], std::int16_t(i)});
  Selection sel = MakeSelection(slots);
  return {{sel.cards.begin(), sel.cards.begin() + sel.count}, {wildRank, wildRank ? 4 : 0}};
}

// `count` distinct ranks in 3..15 outside [coreLow, coreHigh].
std::vector<int> WingRanks(std::mt19937& rng, int count, int coreLow, int coreHigh) {
  std::vector<int> free;
  for (int r = 3; r <= 15; ++r)
    if (r < coreLow || r > coreHigh) free.push_back(r);
  std::shuffle(free.begin(), free.end(), rng);
  free.resize(std::size_t(count));
  return free;
}

// A legal play of the pattern at a random rank, as its ranks in play order.
std::vector<std::int16_t> RandomPlay(std::mt19937& rng, int pattern) {
  if (pattern == Rocket) return {16, 17};
  int units = 1;
  switch (pattern) {
    case Straight: units = int(5 + rng() % 8); break;
    case PairRun: units = int(3 + rng() % 8); break;
    case Triples: units = int(1 + rng() % 6); break;
    case TriplesWithSingles: units = int(1 + rng() % 5); break;
    case TriplesWithPairs: units = int(1 + rng() % 4); break;
    default: break;
  }
  const RunShape shape = RunShapeOf(pattern, units * RunShapeOf(pattern, 0).UnitSize());
  const int start = int(3 + rng() % std::size_t(shape.highestCore - units - 1));
  std::vector<std::int16_t> ranks;
  for (int u = 0; u < units; ++u)
    for (int g = 0; g < shape.group; ++g) ranks.push_back(std::int16_t(start + u));
  for (int w : WingRanks(rng, units * shape.wingsPerGroup, start, start + units - 1))
    for (int g = 0; g < shape.wingSize; ++g) ranks.push_back(std::int16_t(w));
  return ranks;
}

void BM_ClassifyPlay(benchmark::State& state) {
  std::mt19937 rng(1213);
  std::vector<Cards> inputs;
  for (std::size_t i = 0; i < kInputs; ++i) inputs.push_back(RandomCards(rng, i % 2 == 0));
  ReadingTable table;
  std::size_t i = 0;
  for (auto _ : state) {
    const Cards& in = inputs[i++ & (kInputs - 1)];
    benchmark::DoNotOptimize(ClassifyPlay(0, in.cards, in.wild, table));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClassifyPlay);

void BM_BuildHints(benchmark::State& state) {
  struct Input {
    Cards hand;
    int pattern;
    std::vector<std::int16_t> last;
  };
  std::mt19937 rng(2026);
  std::vector<Input> inputs;
  for (std::size_t i = 0; i < kInputs; ++i) {
    const int pattern = int(1 + i % 12);
    inputs.push_back({RandomCards(rng, i % 2 == 0), pattern, RandomPlay(rng, pattern)});
  }
  HintTable table;
  std::size_t i = 0;
  for (auto _ : state) {
    const Input& in = inputs[i++ & (kInputs - 1)];
    BuildHints(in.pattern, in.last, CountRanks(in.hand.cards), in.hand.wild.wildRank, table);
    benchmark::DoNotOptimize(table.count);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildHints);

}  // namespace
}  // namespace zandorel

BENCHMARK_MAIN();
