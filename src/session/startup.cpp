#include "session/startup.h"

#include <cctype>
#include <cstdlib>

#include "link/lobby_link.h"
#include "wire/from_client.h"
#include "wire/text_codec.h"
#include "session/round_reset.h"
#include "session/transport.h"
#include "ui/layout.h"

namespace zandorel {

namespace {

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

bool IsNumber(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size();
}

}  // namespace

std::optional<std::int32_t> ParseLaunchInt(const std::string& text, std::int32_t low, std::int32_t high) {
  std::string t = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return std::nullopt;
  long value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    value = value * 10 + (t[i] - '0');
    if (value > 100000) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return std::int32_t(value);
}

ParsedCommandLine ParseCommandLine(const std::string& commandLine) {
  ParsedCommandLine out;
  std::string rest = Trim(commandLine);
  if (rest.empty()) {
    out.error = CommandLineError::Empty;
    return out;
  }
  LaunchParameters& lp = out.params;
  lp.SpectatorMode = rest.back() != '$';
  auto fail = [&] {
    out.error = CommandLineError::Invalid;
    return out;
  };
  for (int field = 1; field <= 10; ++field) {
    std::size_t dollar = rest.find('$');
    if (dollar == std::string::npos) return fail();
    std::string value = rest.substr(0, dollar);
    rest = rest.substr(dollar + 1);
    // The route is a 16-bit number; the ports take every TCP port, 32768 and above included.
    std::optional<std::int32_t> number;
    if (field == 4 || field == 8) number = ParseLaunchInt(value, -32768, 65535);
    if (field == 6) number = ParseLaunchInt(value, -32768, 32767);
    if ((field == 4 || field == 6 || field == 8) && !number) return fail();
    switch (field) {
      case 1: lp.AccountName = value; break;
      case 2: lp.LoginTicket = value; break;
      case 3: lp.ServerHost = value; break;
      case 4: lp.ServerPort = *number; break;
      case 5:
        lp.LocationText = value;
        // A spectator's line carries a number after the location; no such line reads to the end.
        if (lp.SpectatorMode && !IsNumber(rest)) return fail();
        break;
      case 6: lp.ConnectRoute = std::int16_t(*number); break;
      case 7: lp.ProxyHost = value; break;
      case 8: lp.ProxyPort = *number; break;
      case 9: lp.ProxyUser = value; break;
      case 10: lp.ProxyPassword = value; break;
    }
  }
  return out;
}

std::optional<Packet> BuildLoginPacket(const std::string& account, const std::string& ticket) {
  return wire::from_client::Encode(wire::from_client::EnterTable{account, ticket});
}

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

  if (st.ConnectRoute == 0) {
    c.ports.socket->SetRemoteHost(st.ServerHost);
    c.ports.socket->SetRemotePort(st.ServerPort);
    c.ports.socket->Connect();
    m.TimerBong.enabled = true;
    ArmTask(st, ConnectTask, true);
  } else if (st.ConnectRoute == 5) {
    ArmTask(st, ConnectTask, false);
    if (c.startProxy) c.startProxy();
  }

  m.visible = true;
  CheckTableWindowState(c);
  LayoutSecondPass(c);

  st.Seats[0].SeatMask = 0;
  st.Reconnected = false;
  if (st.SpectatorMode) st.RoundCount = 0;

  c.windowProcInstalled = true;
}

}  // namespace zandorel
