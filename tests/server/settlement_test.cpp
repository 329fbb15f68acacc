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
