// Sizing and laying out the table window at the two scales.
#pragma once
#include <vector>

#include "session/client.h"

namespace zandorel {

inline constexpr float kReducedScale = 0.78125f;

// Window and play-area size by the screen classes; sets the scale factors.
void SizeTableWindow(Client& c, int screenWidthPx, int screenHeightPx);
// Frame pieces and chrome of the large-width window.
void PlaceFrame(Client& c);

// A piece of the skin picture and where on the window it is painted, in twips.
struct SkinPiece {
  double fromLeft, fromTop, fromWidth, fromHeight;
  double left, top, width, height;
};
// The frame as painted from the skin: four corners copied, four edges stretched.
std::vector<SkinPiece> FramePieces(const MainForm& m);
// Table controls placed before the window is shown, and after.
void LayoutFirstPass(Client& c);
void LayoutSecondPass(Client& c);

// Places a table control from design pixels, scaled.
void PlaceScaled(const TableState& st, Control& ctl, double x, double y, double w, double h);

// Picture ids of the table pictures.
inline constexpr int kPictureTableGreen = 1;
inline constexpr int kPictureTableSmall = 2;
inline constexpr int kPictureTableBlue = 1003;
inline constexpr int kPictureSkin = 1004;
inline constexpr int kPictureIcon = 1005;
inline constexpr int kPictureMinimizeFaces = 1006;  // normal, hover, pressed
inline constexpr int kPictureCloseFaces = 1009;
inline constexpr int kPictureLandlord = 1012;
inline constexpr int kPictureClock = 1013;
inline constexpr int kPictureWildFrame = 1014;

// Element of the table-button picture table that a table button shows when nothing is on it.
int TableButtonNormalElement(const TableState& st, int k);

}  // namespace zandorel
