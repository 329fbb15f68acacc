// Chat end to end: a line typed into one real client's chat box and sent with Enter reaches another
// real client at the same table through the real server, filtered, prefixed with its speaker and
// wrapped in the history, cut in the strip, and the chat-window button blinks there.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "table_client.h"
#include "wire/text_codec.h"

namespace zandorel::e2e {
namespace {

using namespace std::chrono_literals;

std::string Unquoted(const std::string& json) {
  return json.size() >= 2 && json.front() == '"' ? json.substr(1, json.size() - 2) : json;
}

TEST(ChatEndToEnd, ALineTypedAtOneClientIsShownFilteredAndWrappedAtAnother) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--seed", "3", "--bot-delay", "120"});
  ASSERT_GT(server.port(), 0);
  TableClient alice(server.port(), "alice");
  ASSERT_TRUE(Eventually([&] { return alice.Flag("LoggedIn") == 1; }, 20s));
  TableClient bob(server.port(), "bob");
  ASSERT_TRUE(Eventually([&] { return bob.Flag("LoggedIn") == 1 && bob.Flag("OccupiedSeats") == 2; }, 20s));
  ASSERT_TRUE(Eventually([&] { return alice.Flag("OccupiedSeats") == 2; }, 20s));

  // Bob's record of alice: the tag and nickname his client puts before her lines.
  std::string prefix;
  const std::string state = bob.State();
  for (int r = 1; r < 3; ++r)
    if (Unquoted(Field(state, "Nickname", r)) == "alice")
      prefix = "[" + Unquoted(Field(state, "Tag", r)) + "]" + Unquoted(Field(state, "Nickname", r)) + "说道： ";
  ASSERT_FALSE(prefix.empty()) << state;

  // The chat button's hover face follows its normal face in the picture table, at either scale.
  const long long hoverFace = bob.Picture("MainForm.AnNiu 1") + 1;
  const std::string xs(50, 'x');
  alice.Command("settext MainForm.Chat 大家好fuck" + xs);
  alice.Command("keypress MainForm.Chat 13");
  EXPECT_EQ(Field(alice.Get("MainForm.Chat"), "text"), "\"\"") << "Enter empties the box";
  // Enter again at once: the gate drops the line and says so in the speaker's history only.
  alice.Command("settext MainForm.Chat 再来");
  alice.Command("keypress MainForm.Chat 13");
  const std::vector<std::string> early = Items(alice, "Talk.Text1");
  EXPECT_NE(std::find(early.begin(), early.end(), "（发送消息太快！）"), early.end());

  const std::string line = prefix + "大家好" + xs;  // filtered: the word is gone
  ASSERT_TRUE(Eventually([&] { return !Items(bob, "Talk.Text1").empty(); }, 10s));
  const std::vector<std::string> history = Items(bob, "Talk.Text1");
  // Wrapped at 44 columns: the first row runs until the columns before its last character reach 44,
  // the rest follows on an indented row.
  ASSERT_EQ(history.size(), 2u) << line;
  EXPECT_EQ(history[0].substr(0, prefix.size()), prefix);
  EXPECT_EQ(history[0] + history[1].substr(1), line);
  EXPECT_EQ(history[1][0], ' ');
  EXPECT_EQ(Items(bob, "MainForm.Sysmsg 1"), std::vector<std::string>{FirstChars(line, 45)});
  EXPECT_TRUE(Eventually([&] { return bob.Picture("MainForm.AnNiu 1") == hoverFace; }, 3s)) << "the chat button blinks";

  // The speaker sees its own line come back.
  ASSERT_TRUE(Eventually([&] { return Items(alice, "Talk.Text1").size() >= 3; }, 10s));
  const std::vector<std::string> own = Items(alice, "Talk.Text1");
  EXPECT_EQ(std::count_if(own.begin(), own.end(), [](const std::string& l) { return l.rfind("你说道： 大家好", 0) == 0; }), 1);
  EXPECT_EQ(alice.Flag("ChatBlinkSteps"), 0) << "no blink for one's own line";

  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Items(bob, "Talk.Text1").size(), 2u) << "the dropped line never left";
}

}  // namespace
}  // namespace zandorel::e2e
