// Which controls of the table carry the table's keys: Esc only on the table picture, the hide key
// also on the other picture areas and the chat box, neither anywhere else.
#include <gtest/gtest.h>

#include "link/table_keys.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

TEST(TableKeys, OnlyTheNamedSurfacesTakeThem) {
  struct Case {
    const char* control;
    bool escape, hide;
  };
  const Case cases[] = {
      {"Pic1", true, true},         {"Pic2", false, true},         {"pic3", false, true},
      {"pic4", false, true},        {"Chat", false, true},         {"WebBrowser1", false, false},
      {"WebBrowser2", false, false}, {"Sysmsg", false, false},     {"LbMove", false, false},
  };
  for (const Case& k : cases) {
    FakeTable t;
    ASSERT_TRUE(t.Start());
    t.Input("MainForm", k.control, -1, InputKind::KeyDown, kKeyEscape);
    EXPECT_EQ(t.c.forms.frmExit.visible, k.escape) << k.control;
    t.Input("MainForm", k.control, -1, InputKind::KeyDown, kKeyF1);
    EXPECT_EQ(t.c.st.link.HiddenByKey, k.hide) << k.control;
    EXPECT_EQ(t.c.forms.main.minimized, k.hide) << k.control;
  }
}

// Alt and C, in either order with nothing but Esc between them, open the chat window under the
// table's middle; any other key between them breaks the pair.
TEST(TableKeys, AltAndCOpenTheChatWindow) {
  struct Case {
    std::vector<int> keys;
    bool opens;
  };
  const Case cases[] = {
      {{kKeyC}, false},           {{kKeyAlt}, false},          {{kKeyAlt, kKeyC}, true},
      {{kKeyC, kKeyAlt}, true},   {{kKeyAlt, 65, kKeyC}, false}, {{kKeyAlt, kKeyF1, kKeyC}, false},
      {{kKeyAlt, kKeyEscape, kKeyC}, true}, {{kKeyAlt, kKeyAlt, kKeyC}, true},
  };
  for (const Case& k : cases) {
    FakeTable t;
    ASSERT_TRUE(t.Start());
    for (int key : k.keys) t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, key);
    const TalkForm& talk = t.c.forms.talk;
    EXPECT_EQ(talk.visible, k.opens) << k.keys.size() << " " << k.keys[1 % k.keys.size()];
    EXPECT_FALSE(t.c.st.marks.ChatKeyAlt && t.c.st.marks.ChatKeyC);
    if (!k.opens) continue;
    const MainForm& m = t.c.forms.main;
    EXPECT_TRUE(talk.topmost);
    EXPECT_EQ(talk.top, m.top + m.Pic1.top + 0.66 * m.Pic1.height);
    EXPECT_EQ(talk.left, m.left + m.Pic1.left + 0.3 * m.Pic1.width);
  }
  // The other picture areas do not keep the marks.
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.Input("MainForm", "Pic2", -1, InputKind::KeyDown, kKeyAlt);
  t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, kKeyC);
  EXPECT_FALSE(t.c.forms.talk.visible);
}

}  // namespace
}  // namespace zandorel::testing
