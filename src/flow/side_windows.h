// The windows beside the table: the player card `Information` that comes up while the pointer rests
// on a head, and the two boards, the record board `Score` (the last round's sheet) and the hero
// board `Hero` (every round at this table). The settlement and the seat messages fill the boards;
// this module lays them out, places them and opens and closes them.
#pragma once
#include <string>

#include "session/client.h"

namespace zandorel {

// The player card of seat `seat` (0 own, 1 left, 2 right), unless the card is up already or
// nobody sits there.
void ShowPlayerInfo(Client& c, int seat);
// The pointer has left the heads for the table or the frame's bars.
void HidePlayerInfo(Client& c);
// Where the card of `seat` comes up, in twips on the screen: {left, top}.
struct ScreenPoint {
  double left, top;
};
ScreenPoint PlayerInfoPlace(const Client& c, int seat);
// The value the card shows for a profile's points or credit: the shortest plain decimal text.
std::string ProfileNumberText(double value);

// A board loads once: translucent where that applies, laid out at the table's scale, placed over
// the table; the hero board also comes back from minimised and shows each seat's last line.
void LoadBoard(Client& c, Form& board);
// The board over the middle of the table's play area, measured from the table window's corner.
void CentreBoard(Client& c, Form& board);
// Loaded, placed over the table and shown. The hero board shows its latest rounds.
void ShowBoard(Client& c, Form& board);
// Rows of results the hero board shows at once.
inline constexpr int kHeroRows = 12;

void InstallSideWindows(Client& c);

}  // namespace zandorel
