// Choosing cards with the mouse: a left click on an own card raises or lowers it, a right click on
// the own cards or the table asks to play the raised ones; and the pointer's other errands on the
// table surfaces (the table click that closes the boards, the top bar that closes the player card).
#pragma once
#include "session/client.h"

namespace zandorel {

// True when some slot of the own hand is shown by element `imageIndex` of cardImage0.
bool InOwnHand(const Client& c, int imageIndex);

// Raises a resting own card or lowers a raised one, with its sound; any other element is left alone.
void ToggleCard(Client& c, int imageIndex);

// Plays the raised cards when the own turn is open and the client may play; otherwise nothing.
void PlayRequest(Client& c);

// Registers the card and table pointer handlers.
void InstallCardSelectInput(Client& c);

}  // namespace zandorel
