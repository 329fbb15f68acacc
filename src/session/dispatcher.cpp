/*
 * Routes each inbound packet to its handler slot, ending the program when a known packet fails to
 * decode or handling throws, and holds the session's own handlers for the login answer and the
 * deal. A login answer either brings up the greeting and the advert panels or restores the lobby
 * and ends the program. A deal stops the countdowns and keep-alive, passes through the roundStart
 * slot or notifies the lobby, then marks the round in progress.
 */
#include "session/dispatcher.h"

#include <exception>

#include "session/advert_navigation.h"
#include "session/lobby_calls.h"
#include "session/transport.h"

namespace zandorel {

std::string AdvertPageUrl(Client& c) {
  // The page is picked by whether ScaleX is exactly 1.0; any other scale gets the "_86" page.
  return c.ports.system->SiteHost() + (c.st.layout.ScaleX == 1.0f ? "/ad/adkvo.php" : "/ad/adkvo_86.php");
}

void OnEnterResult(Client& c, const wire::from_server::EnterResult& answer) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  // The keep-alive timer starts whatever the answer is.
  m.TimerKeepAlive.enabled = true;
  st.link.LoginPending = false;
  if (answer.result == answer.kAccepted) {
    st.link.LoggedIn = true;
    m.Sysmsg[0].items = {"连接服务器成功！"};
    m.Sysmsg[1].items = {"欢迎进入" + c.ports.system->SiteHost()};
    PostToLobby(c, kMsgLinkUp);
    // While HiddenByKey is set the turn time is fixed at 2 rather than the server's value.
    st.round.TurnSeconds = st.link.HiddenByKey ? 2 : std::int16_t(answer.turnSeconds);
    st.link.AdvertUrl = answer.advertUrl;
    // An empty advert address leaves panel 1 alone without marking it failed; a non-web one goes
    // through OnAdvertFailed.
    if (!st.link.AdvertUrl.empty() && NavigateAdvertPanel(c, 1, st.link.AdvertUrl)) {
      m.WebBrowser1.visible = true;
      m.BringToFront(m.WebBrowser1);
    }
    // Panel 2 is always tried, with the page derived from the site host.
    if (NavigateAdvertPanel(c, 2, AdvertPageUrl(c))) {
      m.BringToFront(m.WebBrowser2);
      m.WebBrowser2.visible = true;
    }
    return;
  }
  // Any answer but kAccepted ends here: kGameFailed gets the game-start message, every other
  // result the verification one.
  PostToLobby(c, kMsgConnecting);
  m.Sysmsg[0].items = {answer.result == answer.kGameFailed ? "启动游戏失败，请重新在大厅就座后进入游戏！"
                                                          : "验证错误，请重新在大厅就座后进入游戏！"};
  RestoreLobby(c);
  c.ports.system->EndProgram();
}

// What every deal does to the session before and after the deal itself is shown.
void OnRoundStartMessage(Client& c, const wire::from_server::RoundStart& deal) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  ArmTask(st, ReadyCountdownTask, false);
  ArmTask(st, TurnCountdownTask, false);
  m.TimerKeepAlive.enabled = false;
  // The exit form is closed only when it is both loaded and showing.
  if (c.forms.frmExit.loaded && c.forms.frmExit.visible) {
    c.forms.frmExit.visible = false;
    c.forms.frmExit.loaded = false;
  }
  st.auction.LandlordKnown = false;
  st.round.ButtonPressed[2] = true;
  st.trick.PlainOrderShown = true;
  for (Control& mark : m.OK) mark.visible = false;
  // With no module in the slot the lobby hears of the deal instead, and only when its window
  // exists.
  if (c.messages.roundStart) {
    c.messages.roundStart(deal);
  } else if (c.ports.windows->Exists(kLobbyTitle)) {
    PostToLobby(c, kMsgRoundStarted);
  }
  st.round.RoundInProgress = true;
  st.auction.PrevTrickAllowed = true;
  // Operation buttons 3, 4 and 5 are shown and enabled after the deal.
  for (std::size_t k = 3; k < 6; ++k) {
    m.Operation[k].visible = true;
    m.Operation[k].enabled = true;
  }
}

namespace {

// Decodes the packet as message M and hands it to the slot; false when it does not decode.
template <class M>
bool Deliver(const Packet& p, const std::function<void(const M&)>& slot) {
  wire::Decoded<M> message = wire::Decode<M>(p);
  // A packet that decodes counts as handled even when the slot is empty.
  if (!message) return false;
  if (slot) slot(*message);
  return true;
}

// False for a packet of a known type that does not decode.
bool Route(Client& c, const Packet& p) {
  namespace in = wire::from_server;
  ServerMessageHandlers& h = c.messages;
  switch (p.MessageType()) {
    case msg::EnterResult: return Deliver<in::EnterResult>(p, h.enterResult);
    case msg::ReconnectResult: return Deliver<in::ReconnectResult>(p, h.reconnectResult);
    case msg::SeatInfo: return Deliver<in::SeatInfo>(p, h.seatInfo);
    case msg::PlayerReady: return Deliver<in::PlayerReady>(p, h.playerReady);
    case msg::PlayerGone: return Deliver<in::PlayerGone>(p, h.playerGone);
    case msg::PlayerLeft: return Deliver<in::PlayerLeft>(p, h.playerLeft);
    case msg::ForcedExit: return Deliver<in::ForcedExit>(p, h.forcedExit);
    case msg::RoundStart: {
      // The deal skips Deliver: OnRoundStartMessage runs the session's steps and calls the
      // roundStart slot itself.
      wire::Decoded<in::RoundStart> deal = wire::Decode<in::RoundStart>(p);
      if (deal) OnRoundStartMessage(c, *deal);
      return bool(deal);
    }
    case msg::BidUpdate: return Deliver<in::BidUpdate>(p, h.bidUpdate);
    case msg::TurnUpdate: return Deliver<in::TurnUpdate>(p, h.turnUpdate);
    case msg::RoundResult: return Deliver<in::RoundResult>(p, h.roundResult);
    case msg::ChatLine: return Deliver<in::ChatLine>(p, h.chatLine);
    default: return true;  // not a message of the server's: nothing more to do
  }
}

}  // namespace

void DispatchPacket(Client& c) {
  TableState& st = c.st;
  const Packet p = st.rings.InboundPacket;
  // A ReconnectResult leaves the recorded session stamp as it was.
  if (p.MessageType() != msg::ReconnectResult) st.link.SessionStamp = p.Stamp();
  bool handled = false;
  try {
    handled = Route(c, p);
  } catch (const std::exception&) {
  }
  if (!handled) {
    RestoreLobby(c);
    c.ports.system->EndProgram();
  }
}

}  // namespace zandorel
