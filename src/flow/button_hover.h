// The faces of the table's button rows under the mouse: a button shows its hover face when the
// pointer comes onto it, and every button so marked takes its face at rest again when the pointer
// reaches the bare table or the bottom bar.
#pragma once
#include "media/button_faces.h"
#include "session/client.h"

namespace zandorel {

// The pointer on button i of a row: its hover face, once, until the hover ends.
void OnButtonHover(Client& c, ButtonRow row, int i);

// The pointer off the buttons: every marked button of the three rows shows its face at rest again.
void EndButtonHover(Client& c);

// Registers the pointer handlers of the three rows, the table and the bottom bar.
void InstallButtonHover(Client& c);

}  // namespace zandorel
