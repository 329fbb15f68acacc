#include "session/transport.h"

#include <algorithm>
#include <cstdio>

#include "session/lobby_calls.h"
#include "wire/from_client.h"
#include "session/dispatcher.h"

namespace zandorel {

namespace {

constexpr std::uint32_t kRing = std::uint32_t(kRingSize);
constexpr std::uint32_t kPacket = std::uint32_t(kPacketSize);

void AppendToSendRing(TableState& st, const Packet& p) {
  for (std::uint8_t b : p.bytes) {
    st.rings.SendRing[st.rings.SendWrite] = b;
    st.rings.SendWrite = (st.rings.SendWrite + 1) % kRing;
  }
}

// Room for one more packet without the write position catching up with the read position.
bool SendRingHasRoom(const TableState& st) { return SendUnread(st) + kPacket < kRing; }

void MoveOverflowIntoRing(TableState& st) {
  while (!st.rings.SendOverflow.empty() && SendRingHasRoom(st)) {
    AppendToSendRing(st, st.rings.SendOverflow.front());
    st.rings.SendOverflow.pop_front();
  }
}

}  // namespace

std::uint32_t ReceiveUnread(const TableState& st) { return (st.rings.ReceiveWrite + kRing - st.rings.ReceiveRead) % kRing; }
std::uint32_t SendUnread(const TableState& st) { return (st.rings.SendWrite + kRing - st.rings.SendRead) % kRing; }

void ArmTask(TableState& st, int slot, bool armed) {
  st.link.TaskArmed[std::size_t(slot)] = armed;
  st.link.TaskTicks[std::size_t(slot)] = 0;
}

void ClearAllTasks(TableState& st) {
  st.link.TaskArmed.fill(false);
  st.link.TaskTicks.fill(0);
}

void ResetRings(TableState& st) {
  st.rings.ReceiveRead = st.rings.ReceiveWrite = 0;
  st.rings.SendRead = st.rings.SendWrite = 0;
  st.rings.SendOverflow.clear();
}

void QueuePacket(Client& c, Packet p) {
  TableState& st = c.st;
  if (p.MessageType() == msg::ChatSend) {
    // The chat text waits in `OutgoingChat` until its packet is queued.
    if (st.link.OutgoingChat.empty()) return;
    p = wire::from_client::Encode(wire::from_client::ChatSend{p.SeatMask(), st.link.OutgoingChat});
    st.link.OutgoingChat.clear();
  }
  p.SetStamp(st.link.SessionStamp);
  // The ring holds 127 packets; more wait behind it rather than overwrite what is queued.
  if (st.rings.SendOverflow.empty() && SendRingHasRoom(st))
    AppendToSendRing(st, p);
  else
    st.rings.SendOverflow.push_back(p);
  ArmTask(st, SendTask, true);
}

namespace {
// Stores arriving bytes in a ring; a ring that fills up ends the program, since what would follow
// could no longer be framed.
template <std::size_t N>
void StoreArriving(Client& c, std::array<std::uint8_t, N>& ring, std::uint32_t& write, std::uint32_t read,
                   const std::vector<std::uint8_t>& data) {
  // The ring is full when the write position comes round to the read position: the byte that gets
  // it there is the last one stored. Copied in runs up to the ring's end, not byte by byte.
  const std::size_t untilFull = write < read ? read - write : N - write + read;
  const bool fills = data.size() >= untilFull;
  const std::size_t count = fills ? untilFull : data.size();
  for (std::size_t done = 0; done < count;) {
    const std::size_t run = std::min(count - done, N - write);
    std::copy_n(data.begin() + std::ptrdiff_t(done), run, ring.begin() + write);
    write = std::uint32_t((write + run) % N);
    done += run;
  }
  if (fills) {
    RestoreLobby(c);
    c.ports.system->EndProgram();
  }
}
}  // namespace

void OnSocketData(Client& c) {
  TableState& st = c.st;
  std::vector<std::uint8_t> data = c.ports.socket->GetData();
  if (data.empty()) return;
  if (st.link.LinkReady) {
    StoreArriving(c, st.rings.ReceiveRing, st.rings.ReceiveWrite, st.rings.ReceiveRead, data);
    ArmTask(st, ReceiveTask, true);
  } else {
    StoreArriving(c, st.rings.ProxyReplyBuffer, st.rings.ProxyReplyWrite, st.rings.ProxyReplyRead, data);
    if (c.proxyStep) c.proxyStep();
  }
}

void OnSocketClose(Client& c) { c.ports.socket->Close(); }

bool RunSendTask(Client& c) {
  TableState& st = c.st;
  MoveOverflowIntoRing(st);
  bool sent = false;
  if (SendUnread(st) < kPacket) {
    st.link.TaskArmed[SendTask] = false;
  } else if (c.ports.socket->State() == sock::Connected && st.link.LinkReady) {
    // Until the proxy has opened the route the socket talks to the proxy: packets wait.
    sent = true;
    std::array<std::uint8_t, kPacketSize> out{};
    for (auto& b : out) {
      b = st.rings.SendRing[st.rings.SendRead];
      st.rings.SendRead = (st.rings.SendRead + 1) % kRing;
    }
    MoveOverflowIntoRing(st);
    c.ports.socket->Send(out);
  }
  st.link.TaskTicks[SendTask] = 0;
  return sent;
}

bool RunReceiveTask(Client& c) {
  TableState& st = c.st;
  bool acted = false;
  if (st.round.RoundInProgress) {
    if (++st.link.StallTicks >= 5000) {
      acted = true;
      st.link.StallTicks = 0;
      if (c.ports.windows->Exists(kLobbyTitle)) {
        GiveTableUp(c);
      } else {
        c.ports.system->EndProgram();
      }
    }
  }
  if (ReceiveUnread(st) >= kPacket) {
    std::copy_n(st.rings.ReceiveRing.begin() + st.rings.ReceiveRead, kPacketSize, st.rings.InboundPacket.bytes.begin());
    st.rings.ReceiveRead = (st.rings.ReceiveRead + kPacket) % kRing;
    DispatchPacket(c);
    if (st.round.RoundInProgress) st.link.StallTicks = 0;
    acted = true;
  }
  st.link.TaskTicks[ReceiveTask] = ReceiveUnread(st) >= kPacket ? 1 : 0;
  return acted;
}

void RunConnectTask(Client& c) {
  TableState& st = c.st;
  PostToLobby(c, kMsgConnecting);
  // A leave while waiting disarms the task; a connection that fails ends the wait too, and the
  // link watch then gives the table up as for any link lost outside a round.
  bool failed = false;
  c.ports.wait->WaitUntil([&] {
    int state = c.ports.socket->State();
    failed = state == sock::Error || state == sock::Closed;
    return state == sock::Connected || failed || !st.link.TaskArmed[ConnectTask];
  });
  if (!st.link.TaskArmed[ConnectTask]) return;
  if (c.ports.socket->State() == sock::Connected) {
    st.link.LoginPending = true;
    PostToLobby(c, kMsgLinkUp);
    c.ports.socket->Send(st.link.LoginPacket.bytes);
  }
  ArmTask(st, LinkWatchTask, true);
  ArmTask(st, ConnectTask, false);
}

bool RunLinkWatchTask(Client& c) {
  TableState& st = c.st;
  bool acted = false;
  if (c.ports.socket->State() != sock::Connected) {
    acted = true;
    if (!c.ports.windows->Exists(kLobbyTitle)) {
      c.ports.system->EndProgram();
    } else if (!st.round.RoundInProgress) {
      GiveTableUp(c);
    } else if (st.link.LoggedIn) {
      st.link.LoggedIn = false;
      ArmTask(st, LinkWatchTask, false);
      c.forms.frmReconnect.loaded = true;
      c.forms.frmReconnect.visible = false;
      if (c.startReconnect) c.startReconnect();
    }
  }
  st.link.TaskTicks[LinkWatchTask] = 0;
  return acted;
}

namespace {

// The slots a tick counts for, and the order it runs them in; slots 4 and 8 have no task.
constexpr int kCountedSlots[] = {0, 1, 2, 3, 5, 6, 7, 9};
constexpr int kRunOrder[] = {0, 1, 2, 3, 6, 7, 5, 9};

bool Gated(const TableState& st, int slot) {
  return (slot == TurnCountdownTask || slot == ReadyCountdownTask) && !st.link.LoggedIn;
}

// Ticks from now to the next run of the task in `slot`, were it armed.
int TicksToDue(const TableState& st, int slot) {
  return std::max(1, kPumpPeriods[slot] - st.link.TaskTicks[std::size_t(slot)]);
}

// An armed send task that finds the ring and the overflow empty only switches itself off.
bool NothingToSend(const TableState& st) { return SendUnread(st) < kPacket && st.rings.SendOverflow.empty(); }

// A run of this armed task would change nothing beyond its own counter (the send task: beyond
// switching itself off, which the quiet count does in its place).
bool RunsQuietly(const Client& c, int slot) {
  const TableState& st = c.st;
  switch (slot) {
    case SendTask: return NothingToSend(st);
    case ConnectTask: return false;
    case ReceiveTask: return !st.round.RoundInProgress && ReceiveUnread(st) < kPacket;
    case LinkWatchTask: return c.ports.socket->State() == sock::Connected;
    default: return c.pumpTaskQuiet[std::size_t(slot)] && c.pumpTaskQuiet[std::size_t(slot)]();
  }
}

// The counters' part of one tick: each moves on, and one that reached its period starts again.
void CountOneTick(TableState& st) {
  for (int k : kCountedSlots) {
    auto slot = std::size_t(k);
    if (++st.link.TaskTicks[slot] >= kPumpPeriods[k]) st.link.TaskTicks[slot] = 0;
  }
}

constexpr int CounterCycle() {
  int cycle = 1;
  for (int k : kCountedSlots) {
    int a = cycle, b = kPumpPeriods[k];
    while (b != 0) {
      int r = a % b;
      a = b;
      b = r;
    }
    cycle = cycle / a * kPumpPeriods[k];
  }
  return cycle;
}
// After one tick every counter lies below its period, and the counters repeat every this many ticks.
constexpr int kCounterCycle = CounterCycle();
static_assert(kCounterCycle == 40);

}  // namespace

bool PumpTick(Client& c) {
  bool acted = false;
  TableState& st = c.st;
  Control& timer = c.forms.main.TimerBong;
  timer.enabled = false;
  for (int k : kCountedSlots) ++st.link.TaskTicks[std::size_t(k)];
  for (int k : kRunOrder) {
    auto slot = std::size_t(k);
    bool due = st.link.TaskTicks[slot] >= kPumpPeriods[k];
    if (st.link.TaskArmed[slot] && due && !Gated(st, k)) {
      switch (k) {
        case SendTask: acted |= RunSendTask(c); break;
        case ReceiveTask: acted |= RunReceiveTask(c); break;
        case ConnectTask:
          RunConnectTask(c);
          acted = true;
          break;
        case LinkWatchTask: acted |= RunLinkWatchTask(c); break;
        default:
          if (c.pumpTasks[slot]) c.pumpTasks[slot]();
          acted = true;
          break;
      }
    }
    if (st.link.TaskTicks[slot] >= kPumpPeriods[k]) st.link.TaskTicks[slot] = 0;
  }
  timer.enabled = true;
  return acted;
}

int TicksToPumpWork(const Client& c) {
  const TableState& st = c.st;
  int soonest = 0;
  for (int k : kRunOrder) {
    auto slot = std::size_t(k);
    if (!st.link.TaskArmed[slot] || Gated(st, k) || RunsQuietly(c, k)) continue;
    int ticks = TicksToDue(st, k);
    if (soonest == 0 || ticks < soonest) soonest = ticks;
  }
  return soonest;
}

void CountQuietTicks(TableState& st, std::int64_t n) {
  if (n <= 0) return;
  const bool switchOff = st.link.TaskArmed[SendTask] && n >= TicksToDue(st, SendTask) && NothingToSend(st);
  CountOneTick(st);
  for (std::int64_t i = (n - 1) % kCounterCycle; i > 0; --i) CountOneTick(st);
  if (switchOff) st.link.TaskArmed[SendTask] = false;
}

}  // namespace zandorel
