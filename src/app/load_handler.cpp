/*
 * Runs the table window's start-up on an assembled client. It checks for a second instance, resets
 * the table state, fills the picture tables and does the first layout pass. It then parses the
 * launch command line, builds the login packet, connects by route, does the second layout pass and
 * finally marks the window procedure installed.
 */
#include "app/load_handler.h"

#include "chrome/layout.h"
#include "link/lobby_link.h"
#include "media/picture_tables.h"
#include "wire/text_codec.h"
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

  st.link.HiddenByKey = false;
  st.round.TurnSeconds = 20;
  m.firstPhase = true;
  SizeTableWindow(c, sys.ScreenWidthPixels(), sys.ScreenHeightPixels());

  ClearAllTasks(st);
  st.link.LoginPending = st.round.BidPending = st.round.MayPlay = false;
  st.sound.MusicOn = st.sound.EffectsOn = st.sound.VoiceOn = true;
  st.round.StartPending = true;
  // Each start hook in c.soundStartup runs only after all three sound flags are turned on.
  for (auto& start : c.soundStartup) start();
  st.link.StallTicks = 0;
  st.round.RoundPrepared = false;
  st.round.OccupiedSeats = 0;
  st.round.SeatInfoCount = 0;

  FillPictureTables(st);
  LayoutFirstPass(c);
  st.round.RoundCount = 0;

  ParsedCommandLine parsed = ParseCommandLine(sys.CommandLine());
  if (parsed.error == CommandLineError::Empty) {
    c.ports.dialogs->MessageBox("本游戏需从游戏大厅中启动！", "警告");
    sys.EndProgram();
  }
  if (parsed.error == CommandLineError::Invalid) {
    RestoreLobby(c);
    sys.EndProgram();
  }
  st.launch = parsed.params;
  st.Seats[0].Account = st.launch.AccountName;
  // Worked example: with ScaleX below 1 and a twelve-character location, the font size becomes 10
  // and then 8.
  if (st.layout.ScaleX < 1) m.Location.fontsize = 10;
  if (CharCount(st.launch.LocationText) > 10) m.Location.fontsize -= 2;
  m.Location.caption = st.launch.LocationText;

  m.Sysmsg[0].items = {"正在连接服务器..."};
  m.TimerBong.enabled = false;

  st.link.LinkReady = true;
  std::optional<Packet> login = BuildLoginPacket(st.launch.AccountName, st.launch.LoginTicket);
  // The ticket is cleared once it has been packed into the login, so from here on only
  // st.link.LoginPacket carries it.
  st.launch.LoginTicket.clear();
  if (!login) {
    RestoreLobby(c);
    sys.EndProgram();
  }
  st.link.LoginPacket = *login;

  ConnectByRoute(c);

  m.visible = true;
  CheckTableWindowState(c);
  LayoutSecondPass(c);

  st.Seats[0].SeatMask = 0;
  st.link.Reconnected = false;
  if (st.launch.SpectatorMode) st.round.RoundCount = 0;

  // This is set last, after the connection was started and both layout passes ran.
  c.windowProcInstalled = true;
}

}  // namespace zandorel
