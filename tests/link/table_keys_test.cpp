// Which controls of the table carry the table's keys: Esc only on the table picture, the hide key
// also on the other picture areas and the chat box, neither anywhere else.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zandorel::testing
