// The advertising panels are only ever sent to web pages; any other address fails like a page
// that could not be loaded.
#include <gtest/gtest.h>

#include "chrome/advert_panels.h"
#include "session/advert_navigation.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

TEST(AdvertAddress, OnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {
      {"http://ads.test/a", true},    {"https://ads.test", true},     {"HTTP://ads.test/x?y=1", true},
      {"HtTpS://10.0.0.1:8080/", true}, {"file:///etc/passwd", false}, {"FILE:/etc/passwd", false},
      {"/etc/passwd", false},         {"ads.test/a", false},          {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false}, {"ftp://ads.test/a", false}, {"http://", false},
      {"http:///etc/passwd", false},  {"https:", false},              {" http://ads.test", false},
      {"httpx://ads.test", false},    {"", false},
  };
  for (const Case& k : cases) EXPECT_EQ(IsWebAddress(k.address), k.web) << k.address;
}

// Panel 1 gets the advert from the login answer and panel 2 gets the site's ad page. The panel
// whose address is not a web address is never navigated; it is marked failed and its browser
// hidden, while the other panel still loads.
TEST(AdvertAddress, ALoginAnswerNamingAnotherKindOfAddressFailsThePanel) {
  struct Case {
    std::string advert, site;
    std::vector<std::pair<int, std::string>> navigations;
    bool failed1, failed2;
  };
  const Case cases[] = {
      {"file:///etc/passwd", "http://site.test", {{2, "http://site.test/ad/adkvo.php"}}, true, false},
      {"http://ads.test/a", "file://site", {{1, "http://ads.test/a"}}, false, true},
      {"https://ads.test/a", "https://site.test",
       {{1, "https://ads.test/a"}, {2, "https://site.test/ad/adkvo.php"}}, false, false},
  };
  for (const Case& k : cases) {
    // A fresh table per case keeps navigations and panel state from leaking between cases.
    FakeTable t;
    t.system.site = k.site;
    ASSERT_TRUE(t.Start());
    // 250 ms lets the connect task run and send the login before the answer is delivered.
    t.Advance(250);
    t.Deliver(MakeEnterResult(1, 15, k.advert));
    t.Advance(150);
    const MainForm& m = t.c.forms.main;
    EXPECT_EQ(t.browser.navigations, k.navigations) << k.advert;
    EXPECT_EQ(m.AdPanel1Failed, k.failed1) << k.advert;
    EXPECT_EQ(m.AdPanel2Failed, k.failed2) << k.advert;
    EXPECT_EQ(m.WebBrowser1.visible, !k.failed1) << k.advert;
    EXPECT_EQ(m.WebBrowser2.visible, !k.failed2) << k.advert;
    // A page that loads later does not bring a failed panel back.
    OnAdvertLoaded(t.c, 1);
    OnAdvertLoaded(t.c, 2);
    EXPECT_EQ(m.WebBrowser1.visible, !k.failed1) << k.advert;
    EXPECT_EQ(m.WebBrowser2.visible, !k.failed2) << k.advert;
  }
}

}  // namespace
}  // namespace zandorel::testing
