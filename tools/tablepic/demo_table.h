// A table in the middle of a round, built through the core as the game would build it: the own hand
// of seventeen with two cards raised, the landlord's and the other farmer's fans, the bottom cards,
// and the landlord's pair on the table with a wild card under its frame, the own turn open.
#pragma once
#include "session/client.h"

namespace zandorel {

// `small` lays the table out for a small screen (the reduced scale).
void BuildDemoTable(Client& c, bool small);

// A few lines of chat at that table, as the server relays them: the strip shows the newest two and
// the chat window, open over the table, the whole conversation.
void AddDemoChat(Client& c);

}  // namespace zandorel
