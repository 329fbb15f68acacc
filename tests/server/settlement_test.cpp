#include "server/settlement.h"

#include <gtest/gtest.h>

namespace zandorel::server {
namespace {

TEST(Settlement, FiguresForEachOutcome) {
  struct Case {
    const char* name;
    SettlementInput in;
    std::array<std::int64_t, 3> total, final;
  };
  const std::array<std::int64_t, 3> rich{100000, 100000, 100000};
  const Case cases[] = {
      // stake 100 × 20/10 × multiplier 2 = 400 per farmer; the landlord wins 800, less 3% (24).
      {"landlord wins", {100, 20, 2, 0, true, false, false, rich}, {800, -400, -400}, {776, -400, -400}},
      // Farmers win: each gets 400, less 12 tax.
      {"farmers win", {100, 20, 2, 1, false, false, false, rich}, {400, -800, 400}, {388, -800, 388}},
      {"landlord spring doubles", {100, 10, 1, 2, true, true, false, rich}, {-200, -200, 400}, {-200, -200, 388}},
      {"farmer spring doubles", {100, 10, 1, 2, false, false, true, rich}, {200, 200, -400}, {194, 194, -400}},
      // A farmer with 150 coins pays 150 of its 400: the landlord wins 550, less 16.
      {"loser capped at its balance", {100, 20, 2, 0, true, false, false, {100000, 150, 100000}},
       {800, -400, -400}, {534, -150, -400}},
      // The landlord pays 301 of 800: 151 to the first farmer, 150 to the second, each less 4.
      {"odd pot split", {100, 20, 2, 0, false, false, false, {301, 100000, 100000}},
       {-800, 400, 400}, {-301, 147, 146}},
      {"broke loser pays nothing", {100, 10, 1, 0, true, false, false, {5000, 0, 0}}, {200, -100, -100}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SettlementOutcome out = Settle(c.in);
    EXPECT_EQ(out.total, c.total) << c.name;
    EXPECT_EQ(out.final, c.final) << c.name;
  }
}

TEST(Settlement, TaxIsThreePercentRoundedDown) {
  EXPECT_EQ(TaxOn(0), 0);
  EXPECT_EQ(TaxOn(33), 0);
  EXPECT_EQ(TaxOn(34), 1);
  EXPECT_EQ(TaxOn(1000), 30);
  EXPECT_EQ(TaxOn(-50), 0);
}

}  // namespace
}  // namespace zandorel::server

namespace zandorel::server {
namespace {

TEST(Settlement, FiguresBeyondSixtyFourBitsStayAtTheLargestInsteadOfWrapping) {
  constexpr std::int64_t kMax = INT64_MAX;
  const std::array<std::int64_t, 3> huge{kMax, kMax, kMax};
  // The largest stake, a base of 30 and a multiplier of 2^40, doubled by a spring: past 2^63.
  const SettlementInput in{INT32_MAX, 30, std::int64_t{1} << 40, 0, true, true, false, huge};
  EXPECT_EQ(FarmerStake(in), kMax);
  const SettlementOutcome out = Settle(in);
  EXPECT_EQ(out.total, (std::array<std::int64_t, 3>{kMax, -kMax, -kMax}));
  EXPECT_EQ(out.final[1], -kMax);
  EXPECT_EQ(out.final[0], kMax - TaxOn(kMax)) << "the pot of two full payments stays at the largest figure";
  EXPECT_GT(out.final[0], 0);
  // Farmers winning against a landlord who owes the largest figure.
  const SettlementOutcome lost = Settle({INT32_MAX, 30, std::int64_t{1} << 40, 0, false, false, true, huge});
  EXPECT_EQ(lost.total[0], -kMax);
  EXPECT_GT(lost.final[1], 0);
  EXPECT_GT(lost.final[2], 0);
  // The table's multiplier stops at 32767, so its largest round still settles in full.
  const SettlementInput real{INT32_MAX, 30, 32767, 0, true, true, false, huge};
  const std::int64_t unit = std::int64_t{INT32_MAX} * 3 * 32767 * 2;
  EXPECT_EQ(Settle(real).final[0], 2 * unit - TaxOn(2 * unit));
}

TEST(Settlement, TheTaxAndTheSaturatingSumsAreExactNearTheLimits) {
  constexpr std::int64_t kMax = INT64_MAX;
  EXPECT_EQ(TaxOn(kMax), kMax / 100 * 3 + kMax % 100 * 3 / 100);
  EXPECT_EQ(TaxOn(kMax), 276701161105643274);
  EXPECT_EQ(TaxOn(1000), 30);
  EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(SaturatingAdd(-kMax, -5), -kMax);
  EXPECT_EQ(SaturatingAdd(INT64_MIN, 0), -kMax) << "never the one figure that has no positive twin";
  EXPECT_EQ(SaturatingAdd(5, -7), -2);
  EXPECT_EQ(SaturatingMul(kMax, -2), -kMax);
  EXPECT_EQ(SaturatingMul(1 << 30, 1 << 30), std::int64_t{1} << 60);
}

}  // namespace
}  // namespace zandorel::server
