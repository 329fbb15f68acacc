#include "session/transport.h"

#include <algorithm>
#include <cstdio>

#include "link/lobby_link.h"
#include "wire/from_client.h"
#include "session/dispatcher.h"

namespace zandorel {

namespace {

constexpr std::uint32_t kRing = std::uint32_t(kRingSize);
constexpr std::uint32_t kPacket = std::uint32_t(kPacketSize);

void AppendToSendRing(TableState& st, const Packet& p) {
  for (std::uint8_t b : p.bytes) {
    st.SendRing[st.SendWrite] = b;
    st.SendWrite = (st.SendWrite + 1) % kRing;
  }
}

// Room for one more packet without the write position catching up with the read position.
bool SendRingHasRoom(const TableState& st) { return SendUnread(st) + kPacket < kRing; }

void MoveOverflowIntoRing(TableState& st) {
  while (!st.SendOverflow.empty() && SendRingHasRoom(st)) {
    AppendToSendRing(st, st.SendOverflow.front());
    st.SendOverflow.pop_front();
  }
}

}  // namespace

std::uint32_t ReceiveUnread(const TableState& st) { return (st.ReceiveWrite + kRing - st.ReceiveRead) % kRing; }
std::uint32_t SendUnread(const TableState& st) { return (st.SendWrite + kRing - st.SendRead) % kRing; }

void ArmTask(TableState& st, int slot, bool armed) {
  st.TaskArmed[std::size_t(slot)] = armed;
  st.TaskTicks[std::size_t(slot)] = 0;
}

void ClearAllTasks(TableState& st) {
  st.TaskArmed.fill(false);
  st.TaskTicks.fill(0);
}

void ResetRings(TableState& st) {
  st.ReceiveRead = st.ReceiveWrite = 0;
  st.SendRead = st.SendWrite = 0;
  st.SendOverflow.clear();
}

void QueuePacket(Client& c, Packet p) {
  TableState& st = c.st;
  if (p.MessageType() == msg::ChatSend) {
    // The chat text waits in `OutgoingChat` until its packet is queued.
    if (st.OutgoingChat.empty()) return;
    p = wire::from_client::Encode(wire::from_client::ChatSend{p.SeatMask(), st.OutgoingChat});
    st.OutgoingChat.clear();
  }
  p.SetStamp(st.SessionStamp);
  // The ring holds 127 packets; more wait behind it rather than overwrite what is queued.
  if (st.SendOverflow.empty() && SendRingHasRoom(st))
    AppendToSendRing(st, p);
  else
    st.SendOverflow.push_back(p);
  ArmTask(st, SendTask, true);
}

namespace {
// Stores arriving bytes in a ring; a ring that fills up ends the program, since what would follow
// could no longer be framed.
template <std::size_t N>
void StoreArriving(Client& c, std::array<std::uint8_t, N>& ring, std::uint32_t& write, std::uint32_t read,
                   const std::vector<std::uint8_t>& data) {
  for (std::uint8_t b : data) {
    ring[write] = b;
    write = std::uint32_t((write + 1) % N);
    if (write == read) {
      RestoreLobby(c);
      c.ports.system->EndProgram();
    }
  }
}
}  // namespace

void OnSocketData(Client& c) {
  TableState& st = c.st;
  std::vector<std::uint8_t> data = c.ports.socket->GetData();
  if (data.empty()) return;
  if (st.LinkReady) {
    StoreArriving(c, st.ReceiveRing, st.ReceiveWrite, st.ReceiveRead, data);
    ArmTask(st, ReceiveTask, true);
  } else {
    StoreArriving(c, st.ProxyReplyBuffer, st.ProxyReplyWrite, st.ProxyReplyRead, data);
    if (c.proxyStep) c.proxyStep();
  }
}

void OnSocketClose(Client& c) { c.ports.socket->Close(); }

bool RunSendTask(Client& c) {
  TableState& st = c.st;
  MoveOverflowIntoRing(st);
  bool sent = false;
  if (SendUnread(st) < kPacket) {
    st.TaskArmed[SendTask] = false;
  } else if (c.ports.socket->State() == sock::Connected) {
    sent = true;
    std::array<std::uint8_t, kPacketSize> out{};
    for (auto& b : out) {
      b = st.SendRing[st.SendRead];
      st.SendRead = (st.SendRead + 1) % kRing;
    }
    MoveOverflowIntoRing(st);
    c.ports.socket->Send(out);
  }
  st.TaskTicks[SendTask] = 0;
  return sent;
}

bool RunReceiveTask(Client& c) {
  TableState& st = c.st;
  bool acted = false;
  if (st.RoundInProgress) {
    if (++st.StallTicks >= 5000) {
      acted = true;
      st.StallTicks = 0;
      if (c.ports.windows->Exists(kLobbyTitle)) {
        GiveTableUp(c);
      } else {
        c.ports.system->EndProgram();
      }
    }
  }
  if (ReceiveUnread(st) >= kPacket) {
    std::copy_n(st.ReceiveRing.begin() + st.ReceiveRead, kPacketSize, st.InboundPacket.bytes.begin());
    st.ReceiveRead = (st.ReceiveRead + kPacket) % kRing;
    DispatchPacket(c);
    if (st.RoundInProgress) st.StallTicks = 0;
    acted = true;
  }
  st.TaskTicks[ReceiveTask] = ReceiveUnread(st) >= kPacket ? 1 : 0;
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
    return state == sock::Connected || failed || !st.TaskArmed[ConnectTask];
  });
  if (!st.TaskArmed[ConnectTask]) return;
  if (c.ports.socket->State() == sock::Connected) {
    st.LoginPending = true;
    PostToLobby(c, kMsgLinkUp);
    c.ports.socket->Send(st.LoginPacket.bytes);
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
    } else if (!st.RoundInProgress) {
      GiveTableUp(c);
    } else if (st.LoggedIn) {
      st.LoggedIn = false;
      ArmTask(st, LinkWatchTask, false);
      c.forms.frmReconnect.loaded = true;
      c.forms.frmReconnect.visible = false;
      if (c.startReconnect) c.startReconnect();
    }
  }
  st.TaskTicks[LinkWatchTask] = 0;
  return acted;
}

bool PumpTick(Client& c) {
  bool acted = false;
  TableState& st = c.st;
  Control& timer = c.forms.main.TimerBong;
  timer.enabled = false;
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 9})
    if (k != 4) ++st.TaskTicks[std::size_t(k)];
  for (int k : {0, 1, 2, 3, 6, 7, 5, 9}) {
    auto slot = std::size_t(k);
    bool due = st.TaskTicks[slot] >= kPumpPeriods[k];
    bool gated = (k == TurnCountdownTask || k == ReadyCountdownTask) && !st.LoggedIn;
    if (st.TaskArmed[slot] && due && !gated) {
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
    if (st.TaskTicks[slot] >= kPumpPeriods[k]) st.TaskTicks[slot] = 0;
  }
  timer.enabled = true;
  return acted;
}

}  // namespace zandorel
