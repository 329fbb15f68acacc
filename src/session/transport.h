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
