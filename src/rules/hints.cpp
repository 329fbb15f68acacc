#include "rules/hints.h"

namespace zandorel {

void BuildHints(int, std::span<const std::int16_t>, const RankCounts&, int, HintTable& table) { table.count = 0; }
void FindHintPlays(int, int, int, int, int, int, int, const RankCounts&, int, HintTable&) {}
std::uint32_t PickHintSlots(std::span<const std::int16_t>, std::span<const HandSlot>) { return 0; }

}  // namespace zandorel
