// The players the server puts in empty seats. A bot decides from what a player in its seat can see:
// its own hand, the round's wild cards, the play to beat and who made it, the landlord and how many
// cards each seat still holds.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "rules/classify.h"
#include "server/messages.h"
#include "server/play_check.h"

namespace zandorel::server {

struct BotView {
  int seat = 0;
  std::vector<CardCode> hand;
  WildRules wild;
  int landlord = -1;                 // -1 during the auction
  std::array<int, 3> cardsLeft{};    // by seat index
  const Reading* last = nullptr;     // the play to beat; nothing when leading
  int lastSeat = -1;
  int highestBid = 0;                // during the auction
};

// 0 (no bid) or a bid above the highest so far.
int BotBid(const BotView& view);
// A claim that the server's own ruling accepts, or a pass (never a pass while leading).
PlayClaim BotPlay(const BotView& view);
// The same decision for the table, with the ruling kept: the play the server's ruling accepted for
// the claim (the table applies it without ruling a second time; `claim` is then empty), or nothing
// and the claim to put to the ruling (a pass, or the lowest card led unchecked).
struct BotDecision {
  std::optional<AcceptedPlay> ruled;
  PlayClaim claim;
};
BotDecision DecideBotPlay(const BotView& view);
// What the clock does for a silent player, as the player's own client would: pass, or lead the
// lowest card as a single.
PlayClaim ClockPlay(const BotView& view);

}  // namespace zandorel::server
