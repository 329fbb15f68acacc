// The automation port's answers, straight from the model.
#include <gtest/gtest.h>

#include "support/fake_table.h"
#include "automation/automation.h"

namespace zandorel::testing {
namespace {

// Each test starts its own fake table and an empty log; Ask passes one command line to
// HandleAutomationCommand and returns the JSON text it replies with.
class Automation : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(t.Start()); }
  std::string Ask(const std::string& line) { return HandleAutomationCommand(t.c, log, line); }
  FakeTable t;
  AutomationLog log;
};

TEST_F(Automation, ReadsFormsControlsAndState) {
  EXPECT_NE(Ask("form MainForm").find("\"loaded\":true,\"visible\":true"), std::string::npos);
  std::string sys = Ask("get MainForm.Sysmsg 0");
  EXPECT_NE(sys.find("\"items\":[\"正在连接服务器...\"]"), std::string::npos);
  EXPECT_NE(sys.find("\"caption\":null"), std::string::npos);  // a list box has no caption
  EXPECT_NE(Ask("get MainForm.Location").find("\"caption\":\"东区一号桌\""), std::string::npos);
  EXPECT_NE(Ask("get MainForm.TimerBong").find("\"enabled\":true"), std::string::npos);
  // Index 7 of Sysmsg gets the very same reply as a control that does not exist.
  EXPECT_EQ(Ask("get MainForm.Sysmsg 7"), Ask("get MainForm.Nothing"));  // neither exists
  EXPECT_NE(Ask("get MainForm.Nothing").find("\"exists\":false"), std::string::npos);
  std::string state = Ask("state");
  // On a freshly started table the session stamp is two zeros and the turn lasts 20 seconds.
  EXPECT_NE(state.find("\"SessionStamp\":[0,0]"), std::string::npos);
  EXPECT_NE(state.find("\"TurnSeconds\":20"), std::string::npos);
  EXPECT_EQ(state.front(), '{');
  EXPECT_EQ(state.back(), '}');
}

// Every field of the table state and the rules state is in the report under its own name, but for
// the secrets, whose values never appear; bulk buffers are left out or counted.
TEST(AutomationState, ReportsEveryFieldAndNoSecret) {
  FakeTable t;
  // The launch line carries the texts "tick3t" and "pa55word" so that the checks below can look
  // for them in the report.
  ASSERT_TRUE(t.Start("alice$tick3t-9$127.0.0.1$4000$east$5$10.0.0.9$1080$bob$pa55word$"));
  const std::string state = StateJson(t.c);
  std::vector<std::string> plain, secret;
  // Names of any kind other than Plain or Secret go into the plain list too, so they must appear
  // in the report as well.
  auto collect = [&](const char* name, auto&, FieldKind kind) {
    (kind == FieldKind::Plain ? plain : kind == FieldKind::Secret ? secret : plain).push_back(name);
  };
  VisitFields(t.c.st, collect);
  VisitFields(t.c.rules, collect);
  VisitFields(t.c.st.Seats[0], collect);
  VisitFields(t.c.st.Profiles[0], collect);
  // More than 80 plain names across the four visits shows the visitor walked the records and did
  // not return an empty list.
  EXPECT_GT(plain.size(), 80u);
  for (const std::string& name : plain) {
    // These four buffers are the bulk buffers, so they must be absent even though they are plain.
    if (name == "ReceiveRing" || name == "SendRing" || name == "InboundPacket" || name == "ProxyReplyBuffer") {
      EXPECT_EQ(state.find("\"" + name + "\":"), std::string::npos) << name;
      continue;
    }
    EXPECT_NE(state.find("\"" + name + "\":"), std::string::npos) << name;
  }
  // Exactly three secrets, in the order the visits met them.
  EXPECT_EQ(secret, (std::vector<std::string>{"LoginTicket", "ProxyPassword", "LoginPacket"}));
  for (const std::string& name : secret) EXPECT_EQ(state.find("\"" + name + "\":"), std::string::npos) << name;
  EXPECT_EQ(state.find("pa55word"), std::string::npos);
  EXPECT_EQ(state.find("tick3t"), std::string::npos);
  // The report gives the password's length in its place: "pa55word" has 8 characters.
  EXPECT_NE(state.find("\"ProxyPasswordLength\":8"), std::string::npos);
  EXPECT_NE(state.find("\"ProxyUser\":\"bob\""), std::string::npos);
  EXPECT_NE(state.find("\"SendOverflow\":0"), std::string::npos);
}

TEST_F(Automation, InputGoesToTheHandlersAndErrorsAreReported) {
  EXPECT_EQ(Ask("click MainForm.AnNiu 8"), "{\"ok\":true}");
  EXPECT_TRUE(t.c.forms.frmExit.visible);
  EXPECT_EQ(Ask("settext MainForm.Chat hello there"), "{\"ok\":true}");
  EXPECT_EQ(t.c.forms.main.Chat.text, "hello there");
  // A missing index, an unknown form, a non-numeric index, a bare verb, an unknown verb or an
  // empty line each yield an error object.
  for (const char* bad : {"click MainForm.AnNiu", "click Nowhere.X 1", "keydown MainForm.Pic1", "get MainForm.Sysmsg x",
                          "form", "frobnicate", ""})
    EXPECT_NE(Ask(bad).find("\"error\""), std::string::npos) << bad;
}

TEST_F(Automation, LogsAreArraysOfWhatHappened) {
  log.dialogs.push_back({"警告", "text \"quoted\""});
  log.browsers.push_back({2, "http://x/ad", true});
  // Quotes inside logged text come back escaped, and the non-ASCII title passes through unchanged.
  EXPECT_EQ(Ask("dialogs"), "[{\"title\":\"警告\",\"text\":\"text \\\"quoted\\\"\"}]");
  EXPECT_EQ(Ask("browsers"), "[{\"panel\":2,\"address\":\"http://x/ad\",\"visible\":true}]");
  // A log with no entries answers with an empty array.
  EXPECT_EQ(Ask("sounds"), "[]");
}

}  // namespace
}  // namespace zandorel::testing
