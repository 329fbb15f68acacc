#include "session/dispatcher.h"

#include <exception>

#include "link/lobby_link.h"
#include "wire/text_codec.h"
#include "session/transport.h"

namespace zandorel {

std::string AdvertPageUrl(Client& c) {
  return c.ports.system->SiteHost() + (c.st.ScaleX == 1.0f ? "/ad/adkvo.php" : "/ad/adkvo_86.php");
}

void OnEnterResult(Client& c, const Packet& p) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  m.TimerKeepAlive.enabled = true;
  st.LoginPending = false;
  std::uint8_t result = p[15];
  if (result == 1) {
    st.LoggedIn = true;
    m.Sysmsg[0].items = {"连接服务器成功！"};
    m.Sysmsg[1].items = {"欢迎进入" + c.ports.system->SiteHost()};
    PostToLobby(c, kMsgLinkUp);
    st.TurnSeconds = st.HiddenByKey ? 2 : std::int16_t(p[11]);
    st.AdvertUrl = DecodeSingleByte(std::span(p.bytes).subspan(16, 100));
    if (!st.AdvertUrl.empty()) {
      c.ports.browser->Navigate(1, st.AdvertUrl);
      m.WebBrowser1.visible = true;
      m.BringToFront(m.WebBrowser1);
    }
    c.ports.browser->Navigate(2, AdvertPageUrl(c));
    m.BringToFront(m.WebBrowser2);
    m.WebBrowser2.visible = true;
    return;
  }
  PostToLobby(c, kMsgConnecting);
  m.Sysmsg[0].items = {result == 2 ? "启动游戏失败，请重新在大厅就座后进入游戏！"
                                   : "验证错误，请重新在大厅就座后进入游戏！"};
  RestoreLobby(c);
  c.ports.system->EndProgram();
}

// What every deal does to the session before and after the deal itself is shown.
void OnRoundStartMessage(Client& c, const Packet& p) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  ArmTask(st, ReadyCountdownTask, false);
  ArmTask(st, TurnCountdownTask, false);
  m.TimerKeepAlive.enabled = false;
  if (c.forms.frmExit.loaded && c.forms.frmExit.visible) {
    c.forms.frmExit.visible = false;
    c.forms.frmExit.loaded = false;
  }
  st.ButtonPressed[2] = true;
  for (Control& mark : m.OK) mark.visible = false;
  if (c.packetHandlers[msg::RoundStart]) {
    c.packetHandlers[msg::RoundStart](p);
  } else if (c.ports.windows->Exists(kLobbyTitle)) {
    PostToLobby(c, kMsgRoundStarted);
  }
  st.RoundInProgress = true;
}

void DispatchPacket(Client& c) {
  TableState& st = c.st;
  const Packet p = st.InboundPacket;
  std::uint8_t type = p[3];
  if (type != msg::ReconnectResult) {
    st.SessionStamp[0] = p[260];
    st.SessionStamp[1] = p[261];
  }
  try {
    if (type == msg::EnterResult)
      OnEnterResult(c, p);
    else if (type == msg::RoundStart)
      OnRoundStartMessage(c, p);
    else if (c.packetHandlers[type])
      c.packetHandlers[type](p);
  } catch (const std::exception&) {
    RestoreLobby(c);
    c.ports.system->EndProgram();
  }
}

}  // namespace zandorel
