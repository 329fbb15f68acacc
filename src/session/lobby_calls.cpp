/*
 * Talks to the lobby window by its title and tears the table down. Messages are posted; system
 * commands are sent, and a failed send ends the program. Leaving sends the seat-status packet,
 * then stops tasks and timers and waits; giving the table up empties the table as well.
 */
#include "session/lobby_calls.h"

#include "session/round_reset.h"
#include "session/transport.h"
#include "wire/from_client.h"

namespace zandorel {

// Both message parameters are always zero.
void PostToLobby(Client& c, std::uint32_t message) { c.ports.windows->Post(kLobbyTitle, message, 0, 0); }

namespace {
void SysCommandToLobby(Client& c, std::uint32_t command) {
  // A failed send means the lobby window is gone, so the program ends.
  if (!c.ports.windows->Send(kLobbyTitle, wm::SysCommand, std::int32_t(command), 0)) c.ports.system->EndProgram();
}
}  // namespace

void RestoreLobby(Client& c) { SysCommandToLobby(c, wm::ScRestore); }
void MinimizeLobby(Client& c) { SysCommandToLobby(c, wm::ScMinimize); }

void SendLeaveRequest(Client& c) {
  TableState& st = c.st;
  // The packet carries the own seat mask with false and is encoded before the tasks are cleared.
  const Packet p = wire::from_client::Encode(wire::from_client::SeatStatus{st.OwnMask(), false});
  ClearAllTasks(st);
  c.forms.main.TimerBong.enabled = false;
  c.forms.main.TimerKeepAlive.enabled = false;
  c.ports.socket->Send(p.bytes);
  // The wait lets events run so the packet can go out; it lasts 800 ms after a reconnect, else 400
  // ms.
  c.ports.wait->WaitWithEvents(st.link.Reconnected ? 800 : 400);
}

void GiveTableUp(Client& c) {
  // RestoreLobby may end the program, and does so before any state is touched.
  c.forms.main.minimized = true;
  RestoreLobby(c);
  c.st.round.RoundPrepared = false;
  LeaveTable(c);
  ResetRoundState(c);
  ResetTableDisplay(c);
}

namespace {
// Both boards empty and out of sight: no heads, no names, no lines.
void ClearBoards(Forms& f) {
  // The scroll position is reset with the items, so a refilled list starts at its top.
  auto empty = [](Control& list) {
    list.items.clear();
    list.topindex = 0;
  };
  for (std::size_t i = 0; i < std::size_t(kSeatCount); ++i) {
    f.hero.Tou[i].picture.reset();
    f.hero.ID[i].caption.clear();
    empty(f.hero.Grade[i]);
    f.score.Tou[i].picture.reset();
    f.score.ID[i].caption.clear();
    empty(f.score.State[i]);
    // Each seat owns two State lists on the score board, at i and i + 4.
    empty(f.score.State[i + 4]);
  }
  empty(f.hero.Num);
  f.hero.visible = false;
  f.score.visible = false;
}
}  // namespace

void LeaveTable(Client& c) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  st.round.RoundInProgress = false;
  st.round.ButtonPressed[2] = true;
  ClearAllTasks(st);
  st.round.BidPending = false;
  m.TimerBong.enabled = false;
  m.TimerKeepAlive.enabled = false;
  for (Control& list : m.Sysmsg) list.items.clear();
  // Closing is asynchronous: the wait below runs events until the socket reports any state but
  // Connected.
  c.ports.socket->Close();
  st.link.LoginPending = false;
  c.ports.wait->WaitUntil([&] { return c.ports.socket->State() != sock::Connected; });
  for (int r = 0; r < kSeatCount; ++r) {
    auto i = std::size_t(r);
    m.Tou[i].picture.reset();
    m.Nid[i].caption.clear();
    m.Cash[i].caption.clear();
    m.Level[i].caption.clear();
    m.OK[i].visible = false;
    m.Speak[i].visible = false;
    st.Seats[i].Account.clear();
    st.Seats[i].SeatMask = 0;
    st.Profiles[i] = PlayerProfile{};
  }
  ClearBoards(c.forms);
  c.forms.talk.Text1.items.clear();
  ResetRings(st);
  st.round.OccupiedSeats = 0;
  st.round.RoundInProgress = false;
  for (Control& w : m.imgWugo) w.visible = false;
  st.round.RoundCount = 0;
  // StartPending is left set so the next entry to a table starts a fresh round.
  st.round.StartPending = true;
  m.minimized = true;
  c.forms.vosSet.visible = false;
}

}  // namespace zandorel
