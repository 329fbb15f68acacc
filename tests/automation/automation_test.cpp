// The automation port's answers, straight from the model.
#include <gtest/gtest.h>

#include "support/fake_table.h"
#include "automation/automation.h"

namespace zandorel::testing {
namespace {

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
  EXPECT_EQ(Ask("get MainForm.Sysmsg 7"), Ask("get MainForm.Nothing"));  // neither exists
  EXPECT_NE(Ask("get MainForm.Nothing").find("\"exists\":false"), std::string::npos);
  std::string state = Ask("state");
  EXPECT_NE(state.find("\"SessionStamp\":[0,0]"), std::string::npos);
  EXPECT_NE(state.find("\"TurnSeconds\":20"), std::string::npos);
  EXPECT_EQ(state.front(), '{');
  EXPECT_EQ(state.back(), '}');
}

TEST_F(Automation, InputGoesToTheHandlersAndErrorsAreReported) {
  EXPECT_EQ(Ask("click MainForm.AnNiu 8"), "{\"ok\":true}");
  EXPECT_TRUE(t.c.forms.frmExit.visible);
  EXPECT_EQ(Ask("settext MainForm.Chat hello there"), "{\"ok\":true}");
  EXPECT_EQ(t.c.forms.main.Chat.text, "hello there");
  for (const char* bad : {"click MainForm.AnNiu", "click Nowhere.X 1", "keydown MainForm.Pic1", "get MainForm.Sysmsg x",
                          "form", "frobnicate", ""})
    EXPECT_NE(Ask(bad).find("\"error\""), std::string::npos) << bad;
}

TEST_F(Automation, LogsAreArraysOfWhatHappened) {
  log.dialogs.push_back({"警告", "text \"quoted\""});
  log.browsers.push_back({2, "http://x/ad", true});
  EXPECT_EQ(Ask("dialogs"), "[{\"title\":\"警告\",\"text\":\"text \\\"quoted\\\"\"}]");
  EXPECT_EQ(Ask("browsers"), "[{\"panel\":2,\"address\":\"http://x/ad\",\"visible\":true}]");
  EXPECT_EQ(Ask("sounds"), "[]");
}

}  // namespace
}  // namespace zandorel::testing
