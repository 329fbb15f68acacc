// The boards and the player card over a table laid out by hand (the round pictures come from
// demo_table.h, played through the client): a table in the middle of a round, the own hand
// of seventeen with two cards raised, the landlord's and the other farmer's fans, the bottom cards,
// and the landlord's pair on the table with a wild card under its frame, the own turn open.
#pragma once
#include "session/client.h"

namespace zandorel {

// `small` lays the table out for a small screen (the reduced scale).
void BuildDemoTable(Client& c, bool small);

// The same table with the three players' profiles as their seat messages bring them; with
// `settled`, five rounds played to the end through the settlement, the last one a landlord's win
// with a bomb and the rocket that leaves the right seat capped.
void BuildDemoSeats(Client& c, bool small, bool settled);

// A few lines of chat at that table, as the server relays them: the strip shows the newest two and
// the chat window, open over the table, the whole conversation.
void AddDemoChat(Client& c);

}  // namespace zandorel
