// Every picture the generator makes: its resource id, its size and how it is drawn.
#pragma once
#include <QImage>
#include <QSize>
#include <functional>
#include <vector>

namespace zandorel::art {

struct PictureRecipe {
  int id = 0;
  QSize size;
  bool opaque = false;  // drawn without an alpha channel (tables, frame)
  std::function<void(QPainter&, QSizeF)> paint;
};

// All pictures in id order.
std::vector<PictureRecipe> Catalogue();

// Draws one picture into an image of its size.
QImage Render(const PictureRecipe& recipe);

// Ids of the pictures outside the card, button, bubble and head tables.
inline constexpr int kTableGreen = 1;      // 1024 x 768
inline constexpr int kTableSmall = 2;      // 800 x 600, the reduced layout
inline constexpr int kTableBlue = 1003;    // 1024 x 768
inline constexpr int kWindowSkin = 1004;   // frame pieces of the table window
inline constexpr int kWindowIcon = 1005;   // 16 x 16
inline constexpr int kMinimise = 1006;     // 1006..1008: normal, under the mouse, pressed
inline constexpr int kClose = 1009;        // 1009..1011: normal, under the mouse, pressed
inline constexpr int kLandlord = 1012;     // the landlord marker
inline constexpr int kTurnClock = 1013;    // the turn clock
inline constexpr int kWildFrame = 1014;    // the frame over a wild card on the table

// Reduced-scale card picture of a suit (0..3) and rank (3..15): each suit runs A, 2, 3 .. K.
int ReducedCardId(int suit, int rank);

}  // namespace zandorel::art
