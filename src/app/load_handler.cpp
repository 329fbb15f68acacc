#include "app/load_handler.h"

#include "chrome/layout.h"
#include "link/lobby_link.h"
#include "platform/text_codec.h"
#include "session/connect.h"
#include "session/lobby_calls.h"
#include "session/startup.h"
#include "session/transport.h"

namespace zandorel {

void OnMainFormLoad(Client& c) {
  TableState& st = c.st;
  MainForm& m = c.forms.main;
  SystemPort& sys = *c.ports.system;
  m.loaded = true;

  if (sys.OtherInstanceRunning()) {
    c.ports.dialogs->MessageBox("Zandorel已经运行！", "警告");
    RestoreLobby(c);
    sys.EndProgram();
  }
  RestoreLobby(c);

  st.HiddenByKey = false;
  st.TurnSeconds = 20;
  m.firstPhase = true;
  SizeTableWindow(c, sys.ScreenWidthPixels(), sys.ScreenHeightPixels());

  ClearAllTasks(st);
  st.LoginPending = st.BidPending = st.MayPlay = false;
  st.MusicOn = st.EffectsOn = st.VoiceOn = true;
  st.StartPending = true;
  for (auto& start : c.soundStartup) start();
  st.StallTicks = 0;
  st.RoundPrepared = false;
  st.OccupiedSeats = 0;
  st.SeatInfoCount = 0;

  LayoutFirstPass(c);
  st.RoundCount = 0;

  ParsedCommandLine parsed = ParseCommandLine(sys.CommandLine());
  if (parsed.error == CommandLineError::Empty) {
    c.ports.dialogs->MessageBox("本游戏需从游戏大厅中启动！", "警告");
    sys.EndProgram();
  }
  if (parsed.error == CommandLineError::Invalid) {
    RestoreLobby(c);
    sys.EndProgram();
  }
  const LaunchParameters& lp = parsed.params;
  st.SpectatorMode = lp.SpectatorMode;
  st.AccountName = lp.AccountName;
  st.Seats[0].Account = lp.AccountName;
  st.LoginTicket = lp.LoginTicket;
  st.ServerHost = lp.ServerHost;
  st.ServerPort = lp.ServerPort;
  st.LocationText = lp.LocationText;
  if (st.ScaleX < 1) m.Location.fontsize = 10;
  if (CharCount(lp.LocationText) > 10) m.Location.fontsize -= 2;
  m.Location.caption = lp.LocationText;
  st.ConnectRoute = lp.ConnectRoute;
  st.ProxyHost = lp.ProxyHost;
  st.ProxyPort = lp.ProxyPort;
  st.ProxyUser = lp.ProxyUser;
  st.ProxyUserLength = std::uint8_t(CharCount(lp.ProxyUser));
  st.ProxyPassword = lp.ProxyPassword;
  st.ProxyPasswordLength = std::uint8_t(CharCount(lp.ProxyPassword));

  m.Sysmsg[0].items = {"正在连接服务器..."};
  m.TimerBong.enabled = false;

  st.LinkReady = true;
  std::optional<Packet> login = BuildLoginPacket(st.AccountName, st.LoginTicket);
  st.LoginTicket.clear();
  if (!login) {
    RestoreLobby(c);
    sys.EndProgram();
  }
  st.LoginPacket = *login;

  ConnectByRoute(c);

  m.visible = true;
  CheckTableWindowState(c);
  LayoutSecondPass(c);

  st.Seats[0].SeatMask = 0;
  st.Reconnected = false;
  if (st.SpectatorMode) st.RoundCount = 0;

  c.windowProcInstalled = true;
}

}  // namespace zandorel
