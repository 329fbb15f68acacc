#include "rules/classify.h"

namespace zandorel {

RunShape RunShapeOf(int, int) { return {}; }
PatternSet ClassifyPlay(int, std::span<const CardCode>, const WildRules&, ReadingTable& table) {
  table.count = 0;
  return 0;
}
bool FindRunReadings(int, int, int, int, int, const RankCounts&, ReadingTable&) { return false; }
bool BeatsLastPlay(std::span<std::int16_t>, int, std::span<std::int16_t>, int) { return false; }
bool BeatsLastPlay(Reading, Reading) { return false; }

}  // namespace zandorel
