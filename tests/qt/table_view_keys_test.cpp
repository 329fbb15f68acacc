// Keys typed into the table window reach the control that has the keyboard, and only the table
// picture itself takes the table's keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "qt/form_view.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

class TableView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Start());
    view = std::make_unique<FormView>(t.c.forms.main, true, [this](const InputEvent& e) {
      if (e.kind == InputKind::KeyDown) keys.push_back(e.control + " " + std::to_string(e.keyCode));
      t.c.input.Dispatch(e);
    });
    view->Sync();
  }
  // A key typed while `target` has the keyboard, delivered as the window system delivers it.
  void Type(QWidget* target, int qtKey) {
    keys.clear();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  }

  FakeTable t;
  std::unique_ptr<FormView> view;
  std::vector<std::string> keys;
};

TEST_F(TableView, EscapeOpensTheExitWindowOnlyFromTheTable) {
  QWidget* chat = view->findChild<QLineEdit*>();
  QWidget* advert = view->Browser("WebBrowser2")->widget();
  ASSERT_TRUE(chat && advert);
  struct Case {
    QWidget* target;
    std::string control;
    bool opens;
  };
  for (const Case& k : {Case{chat, "Chat", false}, Case{advert, "WebBrowser2", false}, Case{view.get(), "Pic1", true}}) {
    t.c.forms.frmExit.visible = false;
    Type(k.target, Qt::Key_Escape);
    EXPECT_EQ(keys, std::vector<std::string>{k.control + " 27"});
    EXPECT_EQ(t.c.forms.frmExit.visible, k.opens) << k.control;
  }
}

TEST_F(TableView, TheHideKeyWorksFromTheChatBox) {
  Type(view->findChild<QLineEdit*>(), Qt::Key_F1);
  EXPECT_EQ(keys, std::vector<std::string>{"Chat 112"});
  EXPECT_TRUE(t.c.st.link.HiddenByKey);
}

}  // namespace
}  // namespace zandorel::testing
