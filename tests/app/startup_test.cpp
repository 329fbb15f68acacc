// Start-up: the command line, the login packet, the screen classes and the failure paths.
#include <gtest/gtest.h>

#include "session/startup.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

// Each case pairs a line with its expected error and SpectatorMode. The ten `$`-terminated fields
// are, in order: account, ticket, host, port, location, route, proxy host, proxy port, proxy user
// and proxy password, as the last checks show. The port accepts 0..65535; the route passes at -3
// and fails at 40000.
TEST(CommandLine, FieldsAndFailures) {
  struct Case {
    std::string line;
    CommandLineError error;
    bool spectator;
  };
  // The smallest accepted line: every field present, the proxy port given as 0, and the other
  // proxy fields empty.
  const std::string ten = "acc$tk$10.0.0.1$4000$Room$0$$0$$$";
  const Case cases[] = {
      {ten, CommandLineError::None, false},
      {"  " + ten + "  ", CommandLineError::None, false},
      {ten + "ignored$", CommandLineError::None, false},      // text after the tenth field
      {"acc$tk$h$4000$Room$0$$0$$", CommandLineError::Invalid, false},  // nine fields
      {"acc$tk$h$4000$Room$0$$$$$", CommandLineError::Invalid, false},  // empty proxy port
      {"acc$tk$h$port$Room$0$$0$$$", CommandLineError::Invalid, false},
      {"acc$tk$h$40000$Room$0$$0$$$", CommandLineError::None, false},  // every TCP port
      {"acc$tk$h$65536$Room$0$$0$$$", CommandLineError::Invalid, false},
      {"acc$tk$h$4000$Room$40000$$0$$$", CommandLineError::Invalid, false},  // the route is 16-bit
      {"acc$tk$h$0$Room$0$$65535$$$", CommandLineError::None, false},  // both ends of the port range
      {"acc$tk$h$-30427$Room$0$$0$$$", CommandLineError::Invalid, false},  // no negative port
      {"acc$tk$h$4000$Room$0$$-1$$$", CommandLineError::Invalid, false},
      {"acc$tk$h$4000$Room$-3$$0$$$", CommandLineError::None, false},  // a route of no use waits
      {ten + "x", CommandLineError::Invalid, true},  // no spectator line reads to the end
      {"acc$tk$h$4000$Room$12.5", CommandLineError::Invalid, true},
      {"", CommandLineError::Empty, false},
      {"    ", CommandLineError::Empty, false},
  };
  for (const Case& k : cases) {
    ParsedCommandLine r = ParseCommandLine(k.line);
    EXPECT_EQ(r.error, k.error) << k.line;
    // SpectatorMode is compared for every line except empty ones. Only the two invalid lines whose
    // last field has no closing `$` expect it set.
    if (k.error != CommandLineError::Empty) {
      EXPECT_EQ(r.params.SpectatorMode, k.spectator) << k.line;
    }
  }
  ParsedCommandLine r = ParseCommandLine("acc$tk$10.0.0.1$4000$Room$5$proxy$1080$u$pw$");
  ASSERT_EQ(r.error, CommandLineError::None);
  EXPECT_EQ(r.params.AccountName, "acc");
  EXPECT_EQ(r.params.LoginTicket, "tk");
  EXPECT_EQ(r.params.ServerHost, "10.0.0.1");
  EXPECT_EQ(r.params.ServerPort, 4000);
  EXPECT_EQ(r.params.LocationText, "Room");
  EXPECT_EQ(r.params.ConnectRoute, 5);
  EXPECT_EQ(r.params.ProxyHost, "proxy");
  EXPECT_EQ(r.params.ProxyPort, 1080);
  EXPECT_EQ(r.params.ProxyUser, "u");
  EXPECT_EQ(r.params.ProxyPassword, "pw");
}

TEST(CommandLine, ProxyLoginFieldsFitTheirLengthByte) {
  // The proxy login carries one byte a character after a one-byte length: a longer user name or
  // password cannot be carried and is a bad field.
  struct Case {
    const char* userChar;
    int userLength;
    const char* passwordChar;
    int passwordLength;
    bool ok;
  };
  // "玩" is three UTF-8 bytes, yet 255 of them (765 bytes) pass while 256 fail, so the limit counts
  // characters, not UTF-8 bytes.
  const Case cases[] = {
      {"u", 255, "p", 2, true}, {"u", 256, "p", 2, false}, {"u", 300, "p", 2, false}, {"u", 1, "p", 255, true},
      {"u", 1, "p", 256, false}, {"玩", 255, "p", 0, true}, {"玩", 256, "p", 0, false},
  };
  for (const Case& k : cases) {
    std::string user, password;
    for (int i = 0; i < k.userLength; ++i) user += k.userChar;
    for (int i = 0; i < k.passwordLength; ++i) password += k.passwordChar;
    std::string line = "acc$tk$10.0.0.1$4000$Room$5$proxy$1080$" + user + "$" + password + "$";
    SCOPED_TRACE(std::to_string(k.userLength) + " " + std::to_string(k.passwordLength));
    EXPECT_EQ(ParseCommandLine(line).error, k.ok ? CommandLineError::None : CommandLineError::Invalid);
    FakeTable t;
    // Route 5 calls startProxy; an empty one keeps each case to parsing and launch state.
    t.c.startProxy = [] {};
    EXPECT_EQ(t.Start(line), k.ok);
    if (k.ok) {
      EXPECT_EQ(t.c.st.launch.ProxyUserLength, k.userLength);
      EXPECT_EQ(t.c.st.launch.ProxyPasswordLength, k.passwordLength);
    } else {
      EXPECT_TRUE(t.dialogs.shown.empty());
      // A refused line shows no dialog and restores windows twice, as in the failure paths below.
      EXPECT_EQ(t.windows.Restores(), 2);
    }
  }
}

TEST(LoginPacket, AccountFromByte16TicketFromByte32) {
  std::string account16 = "abcdefghijklmnop";
  auto p = BuildLoginPacket(account16, "T");
  ASSERT_TRUE(p);
  // The login goes out as EnterTable with seat byte 0. The account fills bytes 16..31, and the
  // ticket starts at 32 and is ended by a 0 byte.
  EXPECT_EQ((*p)[3], msg::EnterTable);
  EXPECT_EQ((*p)[6], 0);
  EXPECT_EQ((*p)[16], 'a');
  EXPECT_EQ((*p)[31], 'p');
  EXPECT_EQ((*p)[32], 'T');
  EXPECT_EQ((*p)[33], 0);
  // A longer account runs into the ticket's place and is overwritten there.
  auto q = BuildLoginPacket("abcdefghijklmnopqrs", "XY");
  ASSERT_TRUE(q);
  EXPECT_EQ((*q)[32], 'X');
  EXPECT_EQ((*q)[33], 'Y');
  EXPECT_EQ((*q)[34], 's');
  // A double-byte character, or a text past byte 271, refuses the packet.
  EXPECT_FALSE(BuildLoginPacket("玩家", "t"));
  // Byte 32 plus 240 characters ends at byte 271, the last one; a 241st character would need byte
  // 272, past the packet.
  EXPECT_FALSE(BuildLoginPacket("a", std::string(241, 'x')));
  EXPECT_TRUE(BuildLoginPacket("a", std::string(240, 'x')));
}

TEST(Startup, ScreenClassesSizeTheWindowAndThePlayArea) {
  struct Case {
    int w, h;
    double winW, winH, picLeft, picTop, picW, picH;
    float scale;
  };
  // Window and picture sizes run 15 units a pixel: 1024 × 15 = 15360 and 768 × 15 = 11520. Screens
  // wider than 1024 centre the picture, (15600 − 15360) / 2 = 120. The 800x600 class shrinks
  // everything to 12000 × 9000.
  const Case cases[] = {
      {1280, 1024, 15600, 11940, 120, 300, 15360, 11520, 1.0f},
      {1024, 768, 15360, 11520, 0, 0, 15360, 11520, 1.0f},
      {1280, 720, 15600, 10800, 120, 0, 15360, 10800, 0.78125f},
      {800, 600, 12000, 9000, 0, 0, 12000, 9000, 0.78125f},
  };
  for (const Case& k : cases) {
    FakeTable t;
    t.system.screenW = k.w;
    t.system.screenH = k.h;
    ASSERT_TRUE(t.Start());
    const MainForm& m = t.c.forms.main;
    EXPECT_EQ(m.width, k.winW) << k.w << "x" << k.h;
    EXPECT_EQ(m.height, k.winH) << k.w << "x" << k.h;
    EXPECT_EQ(m.Pic1.left, k.picLeft);
    EXPECT_EQ(m.Pic1.top, k.picTop);
    EXPECT_EQ(m.Pic1.width, k.picW);
    EXPECT_EQ(m.Pic1.height, k.picH);
    EXPECT_EQ(t.c.st.layout.ScaleX, k.scale);
    EXPECT_EQ(t.c.st.layout.ScaleY, k.scale);
    EXPECT_EQ(m.Sysmsg[0].fontsize, k.scale < 1 ? 8 : 9);
    EXPECT_TRUE(m.visible);
    EXPECT_FALSE(m.firstPhase);
  }
}

TEST(Startup, LocationFontFollowsScaleAndLength) {
  struct Case {
    int w;
    std::string location;
    double font;
  };
  // The font depends on screen width and length in characters. At 800 wide, 11 characters give 8
  // and 10 give 10; at 1280, 11 characters give 10 and the four-letter Room gives 12.
  const Case cases[] = {{800, "一二三四五六七八九十一", 8}, {800, "十个字十个字十个字十", 10},
                        {1280, "一二三四五六七八九十一", 10}, {1280, "Room", 12}};
  for (const Case& k : cases) {
    FakeTable t;
    t.system.screenW = k.w;
    t.system.screenH = k.w == 800 ? 600 : 1024;
    ASSERT_TRUE(t.Start("a$t$h$1$" + k.location + "$0$$0$$$"));
    EXPECT_EQ(t.c.forms.main.Location.fontsize, k.font) << k.location;
    EXPECT_EQ(t.c.forms.main.Location.caption, k.location);
  }
}

TEST(Startup, RoutesAndTheConnectingLine) {
  // Route 0 connects directly: one socket connect, ConnectTask armed and TimerBong on. Route 5
  // starts the proxy instead, and route 3 does neither. Every route shows the connecting line,
  // installs the window procedure, clears the ticket and puts the account in seat 0.
  for (int route : {0, 5, 3}) {
    FakeTable t;
    bool proxyStarted = false;
    t.c.startProxy = [&] { proxyStarted = true; };
    ASSERT_TRUE(t.Start(FakeTable::LaunchLine("a", "t", route)));
    EXPECT_EQ(t.c.forms.main.Sysmsg[0].items, std::vector<std::string>{"正在连接服务器..."});
    EXPECT_EQ(t.socket.connects, route == 0 ? 1 : 0) << route;
    EXPECT_EQ(t.c.st.link.TaskArmed[ConnectTask], route == 0) << route;
    EXPECT_EQ(t.c.forms.main.TimerBong.enabled, route == 0) << route;
    EXPECT_EQ(proxyStarted, route == 5) << route;
    EXPECT_TRUE(t.c.windowProcInstalled);
    EXPECT_TRUE(t.c.st.launch.LoginTicket.empty());
    EXPECT_EQ(t.c.st.Seats[0].Account, "a");
  }
}

TEST(Startup, FailurePaths) {
  {  // second copy
    FakeTable t;
    t.system.otherInstance = true;
    EXPECT_FALSE(t.Start());
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0], std::make_pair(std::string("Zandorel已经运行！"), std::string("警告")));
    EXPECT_EQ(t.windows.Restores(), 1);
  }
  {  // no lobby: ends at once, nothing shown, nothing connected
    FakeTable t;
    t.windows.lobbyExists = false;
    EXPECT_FALSE(t.Start());
    EXPECT_TRUE(t.dialogs.shown.empty());
    EXPECT_EQ(t.socket.connects, 0);
  }
  {  // empty command line
    FakeTable t;
    EXPECT_FALSE(t.Start(""));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].first, "本游戏需从游戏大厅中启动！");
  }
  // These lines are nine fields, a double-byte account (which BuildLoginPacket refuses), a
  // non-numeric port and a negative port. Each fails with no dialog and no connection.
  for (std::string bad : {"a$t$h$1$R$0$$0$$", "玩家$t$h$1$R$0$$0$$$", "a$t$h$x$R$0$$0$$$", "a$t$h$-30427$R$0$$0$$$"}) {
    FakeTable t;
    EXPECT_FALSE(t.Start(bad)) << bad;
    EXPECT_TRUE(t.dialogs.shown.empty()) << bad;
    EXPECT_EQ(t.windows.Restores(), 2) << bad;  // the start-up's own, then the failure's
    EXPECT_EQ(t.socket.connects, 0) << bad;
  }
}

}  // namespace
}  // namespace zandorel::testing
