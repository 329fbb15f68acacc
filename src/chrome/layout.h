// Sizing and laying out the table window at the two scales.
#pragma once
#include <array>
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

// Sizes of the card pictures in pixels as stored: the full set, and the set for the reduced scale
// (whose pictures are drawn at that scale already, so they are not scaled again).
inline constexpr double kCardPictureWidth = 92, kCardPictureHeight = 122;
inline constexpr double kSmallCardPictureWidth = 72, kSmallCardPictureHeight = 95;
// Cards lying on the table and the other seats' cards, in design pixels.
inline constexpr double kTableCardWidth = 80, kTableCardHeight = 108;
// The fanned backs of a hidden hand of n cards, element n − 1, in design pixels: the first style and
// the second. The fans are shown at these sizes, scaled.
struct DesignSize {
  double width, height;
};
inline constexpr std::array<DesignSize, 20> kFanSizes[2] = {
    {{{78, 103}, {85, 105}, {92, 108}, {100, 110}, {107, 112}, {114, 115}, {121, 117}, {128, 120}, {136, 122}, {143, 124},
      {150, 127}, {157, 129}, {165, 131}, {172, 134}, {179, 136}, {186, 139}, {193, 141}, {201, 143}, {208, 146}, {215, 148}}},
    {{{78, 103}, {86, 106}, {94, 110}, {102, 113}, {110, 117}, {118, 120}, {126, 124}, {134, 127}, {142, 131}, {150, 134},
      {158, 138}, {166, 141}, {174, 145}, {182, 148}, {190, 152}, {198, 155}, {206, 159}, {214, 162}, {222, 166}, {230, 169}}},
};
// The speech bubbles' pictures (ids 218..238) at their own sizes, in design pixels: each bubble is
// shown at the size of its picture.
inline constexpr int kFirstBubblePictureId = 218, kLastBubblePictureId = 238;
DesignSize BubbleSize(int pictureId);
// Puts the bubble of seat s (1 left, 2 right) with picture `pictureId` in its place: between the side
// seat's fan and the middle of the table, its tail towards the seat, its lower corner on that side
// fixed whatever its size.
void PlaceBubble(const TableState& st, Control& bubble, int s, int pictureId);

// The turn clock: a small alarm clock with a plate for the seconds on its right. The seconds label
// lies on the plate, 48 right of the clock's left edge and 5 below its top.
inline constexpr double kClockWidth = 100, kClockHeight = 44;
inline constexpr double kClockNumberLeft = 48, kClockNumberTop = 5, kClockNumberWidth = 48, kClockNumberHeight = 34;
// Where the right seat's clock lies: the caption picture `Wugo` (which has no picture of its own in
// our set; the label `lblWild` says what the wild cards are) marks it, at the right edge of the table.
inline constexpr double kRightClockLeft = 1024 - kClockWidth;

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

}  // namespace zandorel
