// The money of a round: who owes what, what a loser can actually pay, and the tax on winnings.
#pragma once
#include <array>
#include <cstdint>

namespace zandorel::server {

inline constexpr int kTaxPercent = 3;

struct SettlementInput {
  std::int32_t roomStake = 0;   // coins per 10 points of base score
  int baseScore = 0;            // 10, 20 or 30
  std::int64_t multiplier = 1;  // from bombs and the rocket
  int landlord = 0;             // seat index
  bool landlordWon = false;
  bool landlordSpring = false;  // the landlord won before either farmer played a card
  bool farmerSpring = false;    // the farmers won after the landlord's first play only
  std::array<std::int64_t, 3> wealth{};  // balances before the round
};

struct SettlementOutcome {
  std::array<std::int64_t, 3> total{};  // what each seat won (+) or owed (-)
  std::array<std::int64_t, 3> final{};  // what actually changes hands, after the cap and the tax
  std::array<std::int64_t, 3> tax{};    // the tax taken from each winner's share
};

// Coins beyond what 64 bits hold stay at the largest figure (either sign) instead of wrapping round;
// the negative limit is the positive one negated, so every figure can travel as a sign and a magnitude.
inline constexpr std::int64_t kMostCoins = INT64_MAX;
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b);

// The stake of one farmer: stake × base/10 × multiplier, doubled by either spring.
std::int64_t FarmerStake(const SettlementInput& in);
SettlementOutcome Settle(const SettlementInput& in);
// The tax on a winning, rounded down (exact for every winning, however large).
std::int64_t TaxOn(std::int64_t winning);

}  // namespace zandorel::server
