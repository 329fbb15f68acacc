// The first half of a round: the deal of the own hand, the auction for the landlord's seat with
// the bid buttons, the speech bubbles and the clocks, and the landlord with the base score, the
// bottom cards and the wild cards.
#pragma once
#include "session/client.h"

namespace zandorel {

// Seconds every bid clock and every other seat's auction clock starts with.
inline constexpr int kBidSeconds = 20;

// The clock's colours.
inline constexpr std::uint32_t kClockGreen = 0x00FF00;
inline constexpr std::uint32_t kClockRed = 0xFF0000;

// The second back style belongs to the wealthy (10000 gold up), read from the own profile each time
// a back is chosen.
bool SecondBackStyle(const TableState& st);

// The deal itself: the own 17 cards, the opponents' fans, the bottom cards face down.
void OnRoundStart(Client& c, const wire::from_server::RoundStart& deal);
void OnBidUpdate(Client& c, const wire::from_server::BidUpdate& m);
// Bid button k (0..3: 10, 20, 30, no bid).
void OnBidButtonClick(Client& c, int k);

// The fan of an opponent's hidden hand (fan 0 left, 1 right) for n cards, in the back style of the
// moment; a count outside 1..20 is a broken round and ends the client.
void ShowFan(Client& c, int fan, int n);

// The clock of the seat at relative position s, and its start: the seconds shown green.
void PlaceClock(Client& c, int s);
void StartClock(Client& c, int seconds = kBidSeconds);
// A speech bubble (a picture resource) for relative position s; s 0 shows none.
void ShowBubble(Client& c, int s, int picture);

// Pump tasks: another seat's turn clock (the own turn's time-out is the turn flow's), the bid and
// ready countdown, and taking the bubbles down.
void RunTurnCountdownTask(Client& c);
void RunReadyCountdownTask(Client& c);
void RunBubbleTask(Client& c);

// The deal and auction handlers, the bid buttons' clicks, the three pump tasks and this module's part
// of the table-display reset.
void InstallDealAuction(Client& c);

}  // namespace zandorel
