// Showing a card's face on one of the three card-image arrays.
#pragma once
#include "session/client.h"

namespace zandorel {

// A face the card pictures have: 3..63 but for 32..34 and 48..50, and none of 0..2 except through
// the jokers and the face-down card (16, 17, 18).
bool IsShowableFace(int face);

// Loads face f into element k of `cardImage0`, `cardImage1` or `cardImage2` for relative position p
// (any other p loads nothing). A face no card has is a sign of a broken hand: nothing is loaded,
// the table goes down and the lobby comes up (which ends the program when the lobby is gone).
// False for such a face.
bool ShowCardFace(Client& c, int p, int k, int face);

// The card-image array of a relative position; nothing for any other value.
ControlArray* CardImages(Client& c, int p);

}  // namespace zandorel
