// The end of a round: the other seats' cards face up, the score sheet on the record board, the
// round on the hero board, balances and levels, and the countdown to the next round.
#pragma once
#include <string>

#include "session/client.h"

namespace zandorel {

inline constexpr int kLevels = 40;
inline constexpr int kReadySeconds = 15;

// The title of level 1..40; empty for any other level.
std::string LevelName(int level);
// Pads with leading spaces to `width` characters (counted as displayed); longer texts stay as they are.
std::string RightAlign(const std::string& text, int width);
// A figure as the sheet writes it: plain decimal, no separators, no decimals when whole, a leading
// minus when negative.
std::string DecimalText(double value);
// The sheet's label of a bomb's rank: " 10", "  J" .. "  2", two spaces and the digit for 3..9.
std::string RankLabel(int rank);

void OnRoundResult(Client& c, const wire::from_server::RoundResult& m);

void InstallSettlement(Client& c);

}  // namespace zandorel
