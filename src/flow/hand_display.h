// Showing the hands: where the own cards lie, where played cards lie on the table, the wild-card
// frames over them, the redraw after the own hand is re-ordered, the revealed hands of the other
// seats, and the sort button.
#pragma once
#include <array>
#include <span>

#include "rules/classify.h"
#include "rules/selection.h"
#include "session/client.h"

namespace zandorel {

// Places the own hand's slots 0 .. CardCount − 1 along the own card row, centred on the own anchor:
// slot i of n at AnchorX − 90 × ScaleX × (0.39 + 0.11 × n) + 0.22 × i × its width, at HandBaseTop
// (a raised card one fifth of its height above), shown and brought to the front in slot order so
// that each card overlaps the one to its left.
void LayOutOwnHand(Client& c);

// The left edge of card t of a row of n cards around centre x, for a card `width` wide; `unit` is
// the design width the row is measured in (90 for the own hand and own plays, 80 for revealed hands).
double RowLeft(double anchorX, float scaleX, double unit, int n, int t, double width);

// Lays the next free wild-card frame over `card`, which `seat` has just put on the table. Frames are
// numbered across the three seats in the order wild cards appear in the round; a round has at most
// four wild cards, so a fifth would find no frame and shows none.
void LayWildFrame(Client& c, int seat, const Control& card);

// After a committed play: the cards of `reading` go, in reading order, to the own play area at the
// table-card size (that of cardImage1(0)) with their faces and wild frames, become the own shown
// cards, leave the hand, and the rest of the hand is laid out again. False when a card's face was
// refused (the table then went down).
bool PlaceOwnPlay(Client& c, const Reading& reading, const Selection& sel);

// The same for own cards given in the order they lie on the table (a play the server made for the
// own seat).
bool PlaceOwnCards(Client& c, std::span<const HandSlot> cards);

// After the own hand was re-ordered: a slot whose card changed shows its new face, and every card is
// brought to the front in slot order and shown where it stood (a raised card stays raised). With 15
// cards or more the location plate and its label go above the cards. `before` is the hand before
// the re-ordering.
void RedrawOwnHand(Client& c, const std::array<HandSlot, kHandSlots>& before);

// The n remaining cards of the left (1) or right (2) seat face up, from the seat's first unplayed
// slot on, in a row centred on its anchor just above its reveal line.
void ShowRevealedHand(Client& c, int seat, int n);

// The sort button: during a round, switches the own hand between the plain and the grouped order
// (wild cards first once the landlord is known).
void OnSortButton(Client& c);

// Registers the sort button's click.
void InstallHandDisplayInput(Client& c);

}  // namespace zandorel
