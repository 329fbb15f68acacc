/*
 * Computes a round's money in 64-bit figures that saturate at plus or minus INT64_MAX. FarmerStake
 * gives one farmer's unit. Settle charges the landlord twice that unit and each farmer one unit,
 * caps each loser at its balance, and pays the pot to the winner or winners less tax.
 */
#include "server/settlement.h"

#include <algorithm>

namespace zandorel::server {

namespace {
std::int64_t Clamped(bool overflowed, std::int64_t value, bool negative) {
  // On overflow the true sign picks the bound, since the wrapped result may carry the wrong sign.
  if (overflowed) return negative ? -kMostCoins : kMostCoins;
  // Only INT64_MIN lies outside the range, and it becomes -INT64_MAX.
  return std::clamp(value, -kMostCoins, kMostCoins);
}
}  // namespace

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  const bool over = __builtin_add_overflow(a, b, &sum);
  return Clamped(over, sum, a < 0);
}

std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  const bool over = __builtin_mul_overflow(a, b, &product);
  return Clamped(over, product, (a < 0) != (b < 0));
}

std::int64_t FarmerStake(const SettlementInput& in) {
  // The base score counts in whole tens, so 25 counts as 2, and a multiplier below 1 counts as 1;
  // stake 100, base 30 and multiplier 4 give 1200.
  std::int64_t unit = SaturatingMul(std::int64_t{in.roomStake} * (in.baseScore / 10), std::max<std::int64_t>(1, in.multiplier));
  if (in.landlordSpring || in.farmerSpring) unit = SaturatingMul(unit, 2);
  return unit;
}

std::int64_t TaxOn(std::int64_t winning) {
  if (winning <= 0) return 0;
  // Hundreds and remainder are taxed apart so no product overflows: 250 coins give 2×3 + 50×3/100
  // = 7.
  return winning / 100 * kTaxPercent + winning % 100 * kTaxPercent / 100;
}

SettlementOutcome Settle(const SettlementInput& in) {
  SettlementOutcome out;
  const std::int64_t unit = FarmerStake(in);
  const int sign = in.landlordWon ? 1 : -1;
  for (int s = 0; s < 3; ++s) out.total[s] = s == in.landlord ? SaturatingMul(2 * sign, unit) : SaturatingMul(-sign, unit);

  // A loser pays at most what it has; the winners share what was paid in proportion to their claims.
  std::int64_t pot = 0;
  for (int s = 0; s < 3; ++s)
    if (out.total[s] < 0) {
      // A loser with negative wealth pays nothing.
      const std::int64_t paid = std::min(-out.total[s], std::max<std::int64_t>(0, in.wealth[s]));
      out.final[s] = -paid;
      pot = SaturatingAdd(pot, paid);
    }
  if (in.landlordWon) {
    out.tax[in.landlord] = TaxOn(pot);
    out.final[in.landlord] = pot - out.tax[in.landlord];
  } else {
    // Two farmers with equal claims: the first in seat order takes an odd coin.
    std::int64_t left = pot;
    for (int s = 0; s < 3; ++s) {
      if (s == in.landlord) continue;
      // The first farmer in seat order takes the rounded-up half and the second the rest, so a pot
      // of 7 splits 4 and 3, and an empty pot gives both 0.
      const std::int64_t share = left == pot ? pot - pot / 2 : left;
      left -= share;
      out.tax[s] = TaxOn(share);
      out.final[s] = share - out.tax[s];
    }
  }
  return out;
}

}  // namespace zandorel::server
