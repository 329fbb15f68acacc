// Sizing and laying out the table window at the two scales.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr float kReducedScale = 0.78125f;

// Window and play-area size by the screen classes; sets the scale factors.
void SizeTableWindow(Client& c, int screenWidthPx, int screenHeightPx);
// Frame pieces and chrome of the large-width window.
void PlaceFrame(Client& c);
// Table controls placed before the window is shown, and after.
void LayoutFirstPass(Client& c);
void LayoutSecondPass(Client& c);

// Places a table control from design pixels, scaled.
void PlaceScaled(const TableState& st, Control& ctl, double x, double y, double w, double h);

// Picture ids of the table pictures.
inline constexpr int kPictureTableGreen = 1;
inline constexpr int kPictureTableSmall = 2;
inline constexpr int kPictureTableBlue = 3;
inline constexpr int kPictureSkin = 4;

}  // namespace zandorel
