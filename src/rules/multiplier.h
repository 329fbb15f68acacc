// The round multiplier: raised by every bomb and by the rocket, held in a signed 16-bit field.
#pragma once
#include <cstdint>

namespace zandorel {

// The largest multiplier the table can hold; a round with more bombs stays there rather than wrapping
// round to a wrong or negative figure.
inline constexpr std::int16_t kMaxMultiplier = 32767;

// The multiplier after a play of `pattern`: a soft bomb doubles it; a hard bomb or the rocket
// quadruples it in a round with wild cards and doubles it without; other plays leave it. Never above
// kMaxMultiplier.
std::int16_t RaiseMultiplier(std::int16_t multiplier, int pattern, int wildCount);

}  // namespace zandorel
