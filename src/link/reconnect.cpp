#include "link/reconnect.h"

#include <string>

#include "link/lobby_link.h"
#include "session/connect.h"
#include "session/lobby_calls.h"
#include "session/transport.h"

namespace zandorel {

namespace {

void ShowCountdown(Client& c) {
  c.forms.frmReconnect.lbTime.caption = std::to_string(c.st.reconnect.ReconnectCountdown) + " 秒后自动重连";
}

void UnloadReconnectForm(Client& c) {
  FrmReconnect& f = c.forms.frmReconnect;
  f.TimerReconnect.enabled = false;
  f.TimerCount.enabled = false;
  f.loaded = false;
  f.visible = false;
}

void ShowOnStrip(Client& c, const char* line) {
  for (Control& list : c.forms.main.Sysmsg) list.items.clear();
  c.forms.main.Sysmsg[0].items = {line};
}

}  // namespace

void OnReconnectFormLoad(Client& c) {
  FrmReconnect& f = c.forms.frmReconnect;
  f.loaded = true;
  f.alpha = TranslucencyApplies(c) ? 200 : 255;
  for (Control* b : {&f.pbReconnect, &f.pbCancel}) {
    b->width = 65;
    b->height = 30;
  }
  f.pbReconnect.picture = c.st.pictures.WindowButtonPictureIds[0];
  f.pbCancel.picture = c.st.pictures.WindowButtonPictureIds[2];
  c.st.reconnect.ReconnectAttempts = 0;
  c.st.reconnect.ReconnectCountdown = 0;
  ShowCountdown(c);
  f.TimerReconnect.enabled = true;
  f.TimerCount.enabled = false;
}

void OnTimerReconnect(Client& c) {
  FrmReconnect& f = c.forms.frmReconnect;
  std::int16_t& countdown = c.st.reconnect.ReconnectCountdown;
  --countdown;
  ShowCountdown(c);
  if (countdown >= 1) return;
  // The countdown starts at 0, so the attempts begin without asking the player.
  f.TimerReconnect.enabled = false;
  countdown = 0;
  ShowCountdown(c);
  f.TimerCount.enabled = true;
  f.visible = false;
}

void OnTimerCount(Client& c) {
  TableState& st = c.st;
  // Through a proxy the socket is up before the route is: only an open route ends the attempts.
  if (c.ports.socket->State() == sock::Connected && st.link.LinkReady) {
    UnloadReconnectForm(c);
    return;
  }
  if (st.reconnect.ReconnectAttempts < kReconnectAttemptLimit) {
    ++st.reconnect.ReconnectAttempts;
    // An attempt still waiting for the proxy's TCP connection is left to finish; the tick counts,
    // so giving up comes as late as ever and never sooner.
    if (!st.proxy.ProxyConnectWaiting) StartReconnectAttempt(c, st.link.LoginPacket);
    return;
  }
  c.ports.dialogs->MessageBox(kReconnectGaveUp, "");
  RestoreLobby(c);
  c.ports.system->EndProgram();
}

void StartReconnectAttempt(Client& c, Packet& login) {
  TableState& st = c.st;
  ShowOnStrip(c, kReconnecting);
  login.SetMessageType(msg::ReconnectRequest);
  login.SetStamp(st.link.SessionStamp);
  st.link.LinkReady = true;
  c.ports.socket->Close();
  // What the drop cut off of a packet goes with it: the server replays everything after the
  // stamp, and a torn packet left in the ring would shift every packet after it.
  st.rings.ReceiveWrite = st.rings.ReceiveRead;
  ConnectByRoute(c);
}

void OnReloginReply(Client& c, const wire::from_server::ReconnectResult& reply) {
  TableState& st = c.st;
  if (reply.accepted) {
    st.link.LoggedIn = true;
    st.link.Reconnected = true;
    ShowOnStrip(c, kReconnectWaiting);
    return;
  }
  c.ports.dialogs->MessageBox(kReloginRefused, "");
  RestoreLobby(c);
  c.ports.system->EndProgram();
}

void InstallReconnect(Client& c) {
  c.startReconnect = [&c] { OnReconnectFormLoad(c); };
  c.timers["TimerReconnect"] = [&c] { OnTimerReconnect(c); };
  c.timers["TimerCount"] = [&c] { OnTimerCount(c); };
  c.messages.reconnectResult = [&c](const wire::from_server::ReconnectResult& m) { OnReloginReply(c, m); };
}

}  // namespace zandorel
