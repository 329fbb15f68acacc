/*
 * Scales the multiplier for bomb and rocket plays, multiplying in 32 bits and clamping, so the
 * 16-bit result cannot wrap.
 */
#include "rules/multiplier.h"

#include <algorithm>

#include "rules/classify.h"

namespace zandorel {

std::int16_t RaiseMultiplier(std::int16_t multiplier, int pattern, int wildCount) {
  if (!IsBomb(pattern) || pattern > Rocket) return multiplier;
  const int factor = pattern == SoftBomb || wildCount <= 0 ? 2 : 4;
  return std::int16_t(std::clamp<std::int32_t>(std::int32_t(multiplier) * factor, -kMaxMultiplier, kMaxMultiplier));
}

}  // namespace zandorel
