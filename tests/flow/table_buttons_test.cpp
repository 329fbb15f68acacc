// The table buttons that open and close windows, hide the table, open the rules page and send chat.
#include "flow/table_buttons.h"

#include <gtest/gtest.h>

#include "round_fixture.h"

namespace zandorel::testing {
namespace {

class TableButtons : public LoggedInTable {
 protected:
  // Clicks button k of the table's AnNiu row.
  void Press(int k) { t.Input("MainForm", "AnNiu", k, InputKind::Click); }
};

TEST_F(TableButtons, TheBoardsOpenCentredOverTheTableOneAtATimeAndCloseOnASecondPress) {
  ScoreForm& score = t.c.forms.score;
  HeroForm& hero = t.c.forms.hero;
  const MainForm& m = main();
  // The hero board is centred over Pic1, offset by the table window's own position.
  Press(kButtonHistory);
  EXPECT_TRUE(hero.visible);
  EXPECT_EQ(hero.left, (m.Pic1.width - hero.width) / 2 + m.left);
  EXPECT_EQ(hero.top, (m.Pic1.height - hero.height) / 2 + m.top);
  Press(kButtonRecord);
  EXPECT_TRUE(score.visible);
  EXPECT_FALSE(hero.visible) << "one board at a time";
  EXPECT_EQ(score.top, (m.Pic1.height - score.height) / 2 + m.top);
  // A second press on the same button closes its board.
  Press(kButtonRecord);
  EXPECT_FALSE(score.visible);
}

TEST_F(TableButtons, HideMinimisesTheTableAndPutsItsWindowsAway) {
  t.c.forms.score.visible = t.c.forms.hero.visible = t.c.forms.talk.visible = t.c.forms.vosSet.visible = true;
  // Hiding minimises the table and puts away the four windows set visible above.
  Press(kButtonHide);
  EXPECT_TRUE(main().minimized);
  EXPECT_FALSE(t.c.forms.score.visible || t.c.forms.hero.visible || t.c.forms.talk.visible || t.c.forms.vosSet.visible);
}

TEST_F(TableButtons, TheRulesButtonOpensTheRulesPageOfTheSite) {
  Press(kButtonRules);
  // Exactly one page is opened through the shell, built on the system's site address.
  ASSERT_EQ(t.shell.opened.size(), 1u);
  EXPECT_EQ(t.shell.opened[0], t.system.site + "/gameinfo/kvo/index.php");
}

TEST_F(TableButtons, SendTakesTheChatLineAndEmptiesTheBox) {
  SeatAll(*this);
  // Drops the seat traffic so that only the chat message is counted.
  t.socket.sent.clear();
  main().Chat.text = "大家好";
  Press(kButtonSend);
  // The 200 ms lets the pump send the message before the checks.
  t.Advance(200);
  EXPECT_TRUE(main().Chat.text.empty());
  const auto sent = SentOf<wire::from_client::ChatSend>(t);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, "大家好");
  EXPECT_EQ(sent[0].seatMask, kOwnMask);
}

}  // namespace
}  // namespace zandorel::testing
