// The playing half of a round: every play and pass the server reports, the multiplier, bubbles and
// sounds of bombs and the rocket, the own turn with its play controls, and what the turn clock does
// for the player when the own time runs out.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kOperationPlay = 0;
inline constexpr int kOperationHint = 1;
inline constexpr int kOperationPass = 2;
inline constexpr int kOperationPrevTrick = 4;
inline constexpr int kOperationDeselect = 5;

// The multiplier's label shrinks by this many points at every bomb while the figure is above
// kLongMultiplier, and never below kSmallestMultiplierFont.
inline constexpr int kLongMultiplier = 1000;
inline constexpr double kMultiplierFontStep = 4;
inline constexpr double kSmallestMultiplierFont = 1;

void OnTurnUpdate(Client& c, const wire::from_server::TurnUpdate& m);
// A seat's play with cards (the own one only counts for the multiplier and the sounds: its cards
// were laid down when it was sent).
void ShowPlay(Client& c, const wire::from_server::TurnUpdate& m);

// What the seat at relative position s shows of its latest play: hidden, or hidden and kept as its
// previous play.
void HideShownCards(Client& c, int s);
void MoveShownToRecord(Client& c, int s);

// Operation(k) pressed: play, hint, pass, previous trick, deselect (the sort button is the hand
// display's).
void OnOperationClick(Client& c, int k);
// The previous-trick view closes: the latest plays come back.
void TimerformerTick(Client& c);

// The own turn's time ran out on a connected socket: leading, the card of the last own slot goes as
// a single (a wild card standing for its own rank); following, a pass with every raised card lowered.
void ActForOwnTurn(Client& c);

void InstallTurnPlay(Client& c);

}  // namespace zandorel
