// Classification and the hint search allocate nothing: the global operator new of this test program
// counts the allocations made while a test watches, over many random inputs of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "rules/classify.h"
#include "rules/hints.h"
#include "rules/selection.h"

// The replacements pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool watching = false;
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (watching) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zandorel {
namespace {

struct Input {
  Selection sel;
  WildRules wild;
  int required = 0;
  RankCounts counts{};
  int lastPattern = 0;
  Reading last;
};

std::vector<Input> Inputs() {
  std::mt19937 rng(17);
  std::vector<Input> inputs;
  for (int i = 0; i < 20000; ++i) {
    const int wildRank = rng() % 2 ? int(3 + rng() % 13) : 0;
    auto deck = NewDeck(wildRank);
    std::shuffle(deck.begin(), deck.end(), rng);
    // Every third set from a few neighbouring ranks, so that plays and hints are found.
    const int low = int(3 + rng() % 11);
    std::vector<HandSlot> slots;
    const std::size_t k = 1 + rng() % 20;
    for (CardCode c : deck) {
      if (slots.size() >= k) break;
      if (i % 3 == 0 && !IsWild(c) && (RankOf(c) < low || RankOf(c) > low + 3)) continue;
      slots.push_back({c, std::int16_t(slots.size())});
    }
    Input in;
    in.sel = MakeSelection(slots);
    in.wild = {wildRank, wildRank ? 4 : 0};
    in.required = rng() % 2 ? 0 : int(rng() % 13);
    in.counts = CountRanks(in.sel.Cards());
    inputs.push_back(in);
  }
  // The play to beat of each input: a reading found for another input, else a single 3.
  ReadingTable table;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Input& other = inputs[(i * 7 + 3) % inputs.size()];
    ClassifyPlay(0, other.sel.Cards(), other.wild, table);
    inputs[i].last = table.count > 0 ? table.rows[0] : Reading{Single, 1, {3}};
    inputs[i].lastPattern = inputs[i].last.pattern;
  }
  return inputs;
}

TEST(NoAllocation, ClassificationAndHintsAllocateNothing) {
  const std::vector<Input> inputs = Inputs();
  ReadingTable readings;
  HintTable hints;
  long found = 0;
  allocations = 0;
  watching = true;
  for (const Input& in : inputs) {
    found += ClassifyPlay(in.required, in.sel.Cards(), in.wild, readings) != 0;
    BuildHints(in.lastPattern, in.last.Ranks(), CountRanks(in.sel.Cards()), in.wild.wildRank, hints);
    found += hints.count;
  }
  watching = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(found, 1000);  // the inputs did reach the searches
  // The counter does count: a vector allocates.
  watching = true;
  std::vector<int> v(3);
  watching = false;
  EXPECT_EQ(allocations, 1);
}

}  // namespace
}  // namespace zandorel
