// The table window's own chrome under the pointer: the faces of the minimise and close pictures,
// what their clicks do, and moving the window by its drag strip.
#pragma once
#include "session/client.h"

namespace zandorel {

// The pointer moves over `ImgMin` or `ImgClose` (element 0).
void OnChromeButtonMove(Client& c, ControlArray& button);
void OnChromeButtonDown(ControlArray& button);
void OnChromeButtonUp(ControlArray& button);
// The pointer moves over the window's bare background (or the frame's bars): both buttons go back
// to their normal faces.
void OnWindowBackgroundMove(Client& c);
// The pointer moves over the drag strip `LbMove`.
void OnDragStripMove(Client& c);
// A button goes down on the drag strip (1 left, 2 right): the left one moves the window.
void OnDragStripDown(Client& c, int button);

void InstallChromeInput(Client& c);

}  // namespace zandorel
