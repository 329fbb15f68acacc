#include <gtest/gtest.h>

#include "support/fake_table.h"
#include "chrome/advert_panels.h"

namespace zandorel::testing {
namespace {

TEST(AdvertPanels, ALoadedPageShowsOnItsAnchorAndAFailedPanelStaysHidden) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  MainForm& m = t.c.forms.main;
  OnAdvertLoaded(t.c, 1);
  EXPECT_TRUE(m.WebBrowser1.visible);
  EXPECT_EQ(m.WebBrowser1.left, m.Bird.left + 2);
  EXPECT_EQ(m.WebBrowser1.top, m.Bird.top + 2);
  OnAdvertFailed(t.c, 2);
  EXPECT_FALSE(m.WebBrowser2.visible);
  OnAdvertLoaded(t.c, 2);  // a later page does not bring a failed panel back
  EXPECT_FALSE(m.WebBrowser2.visible);
  EXPECT_TRUE(m.WebBrowser1.visible);
}

}  // namespace
}  // namespace zandorel::testing
