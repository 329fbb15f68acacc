// Plays from a hand that can beat the play on the table, in the order they are proposed: the same
// pattern by rising rank, then soft bombs, hard bombs and the rocket.
#pragma once
#include <cstdint>
#include <span>

#include "rules/classify.h"

namespace zandorel {

// Up to 21 proposals from the searches, plus the rocket.
inline constexpr int kHintSearchLimit = 21;
using HintTable = PlayTable<31>;

// Fills `table` with the proposals from the own hand (`own` = CountRanks of it; `wildRank` the rank
// of the round's wild cards) against the last play (pattern 1..12, its ranks).
void BuildHints(int lastPattern, std::span<const std::int16_t> lastRanks, const RankCounts& own, int wildRank,
                HintTable& table);

// Appends the proposals of one pattern: `cardCount` cards, `units` groups of `group` cards with
// their wings, starts from `lowestStart` up to `highestCore` − units + 1.
void FindHintPlays(int code, int cardCount, int group, int wingSize, int units, int lowestStart, int highestCore,
                   const RankCounts& own, int wildRank, HintTable& table);

// Which hand slots show the proposal's ranks (bit i = slot i of `hand`): for each rank in order the
// first slot of that rank not taken yet; when none, the slot whose index is the number of wild cards
// taken so far (the wild cards lead the ordered hand).
std::uint32_t PickHintSlots(std::span<const std::int16_t> ranks, std::span<const HandSlot> hand);

}  // namespace zandorel
