#include "server/settlement.h"

#include <algorithm>

namespace zandorel::server {

std::int64_t FarmerStake(const SettlementInput& in) {
  std::int64_t unit = std::int64_t{in.roomStake} * (in.baseScore / 10) * std::max<std::int64_t>(1, in.multiplier);
  if (in.landlordSpring || in.farmerSpring) unit *= 2;
  return unit;
}

std::int64_t TaxOn(std::int64_t winning) { return winning > 0 ? winning * kTaxPercent / 100 : 0; }

SettlementOutcome Settle(const SettlementInput& in) {
  SettlementOutcome out;
  const std::int64_t unit = FarmerStake(in);
  const int sign = in.landlordWon ? 1 : -1;
  for (int s = 0; s < 3; ++s) out.total[s] = s == in.landlord ? 2 * unit * sign : -unit * sign;

  // A loser pays at most what it has; the winners share what was paid in proportion to their claims.
  std::int64_t pot = 0;
  for (int s = 0; s < 3; ++s)
    if (out.total[s] < 0) {
      const std::int64_t paid = std::min(-out.total[s], std::max<std::int64_t>(0, in.wealth[s]));
      out.final[s] = -paid;
      pot += paid;
    }
  if (in.landlordWon) {
    out.final[in.landlord] = pot - TaxOn(pot);
  } else {
    // Two farmers with equal claims: the first in seat order takes an odd coin.
    std::int64_t left = pot;
    for (int s = 0; s < 3; ++s) {
      if (s == in.landlord) continue;
      const std::int64_t share = left == pot ? pot - pot / 2 : left;
      left -= share;
      out.final[s] = share - TaxOn(share);
    }
  }
  return out;
}

}  // namespace zandorel::server
