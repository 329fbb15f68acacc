// Moving packets between the socket and the program: the two rings, the send routine and the
// 50 ms pump timer with its ten tasks.
#pragma once
#include <cstdint>

#include "session/client.h"

namespace zandorel {

// Completes a packet (chat text, stamp) and appends it to the send ring.
void QueuePacket(Client& c, Packet p);

// Socket events.
void OnSocketData(Client& c);
void OnSocketClose(Client& c);

// One tick of the pump timer `TimerBong`. True when the tick did more than keep its own counters
// (a packet moved, a task acted), so that the front end knows whether anything may show differently.
bool PumpTick(Client& c);

// How many ticks from now the first one falls that would do more than move the task counters: 1 for
// the next tick, 0 when no tick will until an event changes the table (a packet, a click, a timer of
// the model, a window message). A task counts as work at its due tick unless its run is known to
// change nothing: the receive task outside a round with no whole packet waiting, the link watch over
// a connected socket, a countdown slot while not logged in, a module's task whose quiet test holds,
// the send task with nothing left to send (its run only switches it off).
int TicksToPumpWork(const Client& c);
// What `n` ticks that find no work leave behind: every counter moved on as those ticks would have
// moved it, and a send task with nothing left to send switched off if its run fell among them (the
// task runs they contain change nothing else).
void CountQuietTicks(TableState& st, std::int64_t n);

// The transport's own pump tasks; each says whether it did anything beyond looking.
bool RunSendTask(Client& c);
bool RunReceiveTask(Client& c);
void RunConnectTask(Client& c);
bool RunLinkWatchTask(Client& c);

// Unread bytes of the rings.
std::uint32_t ReceiveUnread(const TableState& st);
std::uint32_t SendUnread(const TableState& st);

// Arms or disarms a pump task; the counter goes back to 0 either way.
void ArmTask(TableState& st, int slot, bool armed);
// Disarms every task and sets every counter to 0.
void ClearAllTasks(TableState& st);
// Empties both rings and whatever waits behind the send ring.
void ResetRings(TableState& st);

inline constexpr int kPumpPeriods[kPumpSlots] = {1, 2, 4, 8, 0, 1, 20, 20, 0, 40};

}  // namespace zandorel
