// The rules engine's classification and hint search as they were before the engine was made fast,
// frozen (reference_engine.cpp). The types are the engine's own.
#pragma once
#include <span>

#include "rules/card_code.h"
#include "rules/classify.h"
#include "rules/hints.h"

namespace zandorel::reference {

RankCounts CountRanks(std::span<const CardCode> cards);
RunShape RunShapeOf(int code, int cardCount);
PatternSet ClassifyPlay(int requiredPattern, std::span<const CardCode> cards, const WildRules& wild,
                        ReadingTable& table);
bool FindRunReadings(int code, int group, int wingSize, int units, int highestCore, const RankCounts& counts,
                     ReadingTable& table);
void BuildHints(int lastPattern, std::span<const std::int16_t> lastRanks, const RankCounts& own, int wildRank,
                HintTable& table);
void FindHintPlays(int code, int cardCount, int group, int wingSize, int units, int lowestStart, int highestCore,
                   const RankCounts& own, int wildRank, HintTable& table);

}  // namespace zandorel::reference
