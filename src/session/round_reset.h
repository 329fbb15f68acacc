// Putting the per-round part of the table back to its empty form between rounds, and the
// keep-alive of the link while no round has started.
#pragma once
#include "session/client.h"

namespace zandorel {

void ResetTableDisplay(Client& c);
void ResetRoundState(Client& c);
// The state reset plus emptying both rings; run just before declaring ready.
void ResetForNewRound(Client& c);
void KeepAliveTick(Client& c);

// Design value times a scale factor, rounded to the nearest integer, halves to even.
std::int16_t ScaledRounded(double design, float scale);

}  // namespace zandorel
